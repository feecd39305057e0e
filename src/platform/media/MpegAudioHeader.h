#pragma once
// The four-byte header of an MPEG audio frame (layers I-III, MPEG-1, 2 and
// 2.5): what the frame holds and how long it is.

#include <optional>

namespace tagmoor::media {

struct MpegAudioHeader {
    int version = 0;          // 1: MPEG-1, 2: MPEG-2, 25: MPEG-2.5
    int layer = 0;            // 1, 2 or 3
    int bitRate = 0;          // bits per second
    int sampleRate = 0;       // Hz
    int channels = 0;         // 1 (mono) or 2
    int samplesPerFrame = 0;  // 384, 1152 or 576
    int frameLength = 0;      // bytes, header and padding included

    // The same stream parameters: version, layer, sample rate and channel count.
    bool sameStreamAs(const MpegAudioHeader &other) const
    {
        return version == other.version && layer == other.layer && sampleRate == other.sampleRate
               && channels == other.channels;
    }
};

// The header at bytes[0..3]; nothing for other bytes, reserved values or a
// free-format bit rate (whose frame length the header does not give).
std::optional<MpegAudioHeader> parseMpegAudioHeader(const unsigned char *bytes);

} // namespace tagmoor::media
