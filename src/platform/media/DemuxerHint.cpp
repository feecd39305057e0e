/*
 * Names a demuxer from a file's leading bytes. demuxerForContent compares the four-byte signatures
 * first, then steps over an ID3v2 tag if there is one and has mpegFramesAt follow three frame
 * headers, each found through the length that mpegFrameLength computes for the one before.
 */
#include "platform/media/DemuxerHint.h"

#include <array>

namespace tagmoor::media {

namespace {

// The length of the MPEG audio frame whose header is at h, 0 when h is none.
int mpegFrameLength(const unsigned char *h)
{
    if (h[0] != 0xFF || (h[1] & 0xE0) != 0xE0)
        return 0;
    const int version = (h[1] >> 3) & 3;  // 0: 2.5, 2: 2, 3: 1
    const int layer = (h[1] >> 1) & 3;    // 1: III, 2: II, 3: I
    const int bitrateIndex = h[2] >> 4;
    const int rateIndex = (h[2] >> 2) & 3;
    // Reserved field values are rejected, and so is bitrate index 0 (free format), whose length
    // the header does not give. This also keeps the table lookups below in range: rateIndex 3
    // would run past kRates.
    if (version == 1 || layer == 0 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3)
        return 0;
    static constexpr int kRates[3] = {44100, 48000, 32000};
    static constexpr int kBitrates[2][3][15] = {
        {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
         {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
         {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}},
        {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}}};
    const bool mpeg1 = version == 3;
    const int sampleRate = kRates[rateIndex] >> (version == 3 ? 0 : version == 2 ? 1 : 2);
    const int layerIndex = 3 - layer;  // 0: I, 1: II, 2: III
    const int bitrate = kBitrates[mpeg1 ? 0 : 1][layerIndex][bitrateIndex] * 1000;
    const int padding = (h[2] >> 1) & 1;
    if (layerIndex == 0)
        return (12 * bitrate / sampleRate + padding) * 4;
    const int samples = layerIndex == 2 && !mpeg1 ? 576 : 1152;
    // Example: FF FB 90 00 is MPEG-1 Layer III at 128000 bit/s and 44100 Hz, so 144 * 128000 /
    // 44100 gives 417 bytes.
    return samples / 8 * bitrate / sampleRate + padding;
}

// Three MPEG audio frames in a row at offset: what the probe itself takes for MP3.
bool mpegFramesAt(const ByteSource &source, qint64 offset)
{
    for (int i = 0; i < 3; ++i) {
        std::array<unsigned char, 4> header{};
        if (!source.readExactly(offset, reinterpret_cast<char *>(header.data()), 4))
            return false;
        const int length = mpegFrameLength(header.data());
        if (length < 4)
            return false;
        offset += length;
    }
    return true;
}

} // namespace

const char *demuxerForContent(const ByteSource &source)
{
    // Ten bytes are a whole ID3v2 header; a shorter file gets no hint.
    std::array<char, 10> head{};
    if (!source.readExactly(0, head.data(), qint64(head.size())))
        return nullptr;
    const QByteArray start(head.data(), 4);
    if (start == "fLaC")
        return "flac";
    if (start == "OggS")
        return "ogg";
    qint64 audio = 0;
    if (start.startsWith("ID3") && uchar(head[3]) < 0xFF && uchar(head[4]) < 0xFF) {
        // Syncsafe size of the tag, then its footer when flagged.
        qint64 size = 0;
        for (int i = 6; i < 10; ++i) {
            if (uchar(head[i]) & 0x80)
                return nullptr;
            // Seven bits per byte: 00 00 02 01 gives 2 * 128 + 1 = 257, so audio starts at 267, or
            // 277 with a footer.
            size = (size << 7) | uchar(head[i]);
        }
        audio = 10 + size + ((uchar(head[5]) & 0x10) ? 10 : 0);
    }
    return mpegFramesAt(source, audio) ? "mp3" : nullptr;
}

} // namespace tagmoor::media
