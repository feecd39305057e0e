/*
 * Decodes a four-byte MPEG audio frame header by bit fields and table lookups, then derives the
 * frame's length from the decoded rates. Fields are checked before they index a table, so an
 * unusable header ends in nullopt.
 */
#include "platform/media/MpegAudioHeader.h"

namespace tagmoor::media {

std::optional<MpegAudioHeader> parseMpegAudioHeader(const unsigned char *h)
{
    if (h[0] != 0xFF || (h[1] & 0xE0) != 0xE0)
        return std::nullopt;
    const int versionBits = (h[1] >> 3) & 3;  // 0: 2.5, 2: 2, 3: 1
    const int layerBits = (h[1] >> 1) & 3;    // 1: III, 2: II, 3: I
    const int bitRateIndex = h[2] >> 4;
    const int rateIndex = (h[2] >> 2) & 3;
    // Besides rejecting reserved values, this keeps the lookups in range: the tables have 3 sample
    // rates and 15 bit rates, so rate index 3 and bit rate index 15 would read past them.
    if (versionBits == 1 || layerBits == 0 || bitRateIndex == 0 || bitRateIndex == 15 || rateIndex == 3)
        return std::nullopt;
    static constexpr int kRates[3] = {44100, 48000, 32000};
    static constexpr int kBitRates[2][3][15] = {
        {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
         {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
         {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}},
        {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}}};
    const bool mpeg1 = versionBits == 3;
    MpegAudioHeader header;
    header.version = mpeg1 ? 1 : versionBits == 2 ? 2 : 25;
    header.layer = 4 - layerBits;
    // The table holds MPEG-1 rates; MPEG-2 halves them and 2.5 quarters them, so 44100 becomes
    // 22050 or 11025.
    header.sampleRate = kRates[rateIndex] >> (mpeg1 ? 0 : versionBits == 2 ? 1 : 2);
    header.bitRate = kBitRates[mpeg1 ? 0 : 1][header.layer - 1][bitRateIndex] * 1000;
    header.channels = (h[3] >> 6) == 3 ? 1 : 2;
    const int padding = (h[2] >> 1) & 1;
    if (header.layer == 1) {
        header.samplesPerFrame = 384;
        header.frameLength = (12 * header.bitRate / header.sampleRate + padding) * 4;
    } else {
        header.samplesPerFrame = header.layer == 3 && !mpeg1 ? 576 : 1152;
        // Integer division drops the fraction: MPEG-1 layer III at 128000 bit/s and 44100 Hz gives
        // 144 * 128000 / 44100 = 417 bytes, or 418 with padding.
        header.frameLength = header.samplesPerFrame / 8 * header.bitRate / header.sampleRate + padding;
    }
    return header;
}

} // namespace tagmoor::media
