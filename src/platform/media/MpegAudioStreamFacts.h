#pragma once
// What avformat_find_stream_info would find for an MP3, computed from its
// frame headers instead of by parsing and decoding its first second.
//
// Once the mp3 demuxer has opened a file, its stream lacks only what the
// frames tell: sample rate, channels, frame size and (without a VBR header)
// the bit rate, which the analysis averages over the frames it parses; the
// durations and the container's bit rate follow from those by libavformat's
// estimate. When every layer III frame of the first seconds (well past what
// the analysis reads) has the same parameters, those values are the
// analysis's own, to the bit. Anything else — VBR without a header, a change
// of parameters, junk that could hold a false frame header, layers I and II —
// is left to the full analysis. (Attached pictures do not count toward the
// analysis's read budget, and a second of frames is far below it.)

extern "C" {
struct AVFormatContext;
}

namespace tagmoor::media {

// Fills in the audio stream and the container of ctx (opened by the "mp3"
// demuxer, nothing read since) as the analysis would, or leaves ctx unchanged
// and returns false.
bool fillMpegAudioStreamFacts(AVFormatContext *ctx);

} // namespace tagmoor::media
