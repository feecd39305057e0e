#pragma once
// Owning handles for FFmpeg's demuxer, codec, frame, packet and scaler
// objects: each is freed with FFmpeg's own function when the handle ends.

#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

namespace tagmoor::ffmpeg {

struct FormatCloser {
    void operator()(AVFormatContext *c) const { avformat_close_input(&c); }
};
struct CodecFreer {
    void operator()(AVCodecContext *c) const { avcodec_free_context(&c); }
};
struct FrameFreer {
    void operator()(AVFrame *f) const { av_frame_free(&f); }
};
struct PacketFreer {
    void operator()(AVPacket *p) const { av_packet_free(&p); }
};
struct ScaleFreer {
    void operator()(SwsContext *s) const { sws_freeContext(s); }
};

using FormatPtr = std::unique_ptr<AVFormatContext, FormatCloser>;
using CodecPtr = std::unique_ptr<AVCodecContext, CodecFreer>;
using FramePtr = std::unique_ptr<AVFrame, FrameFreer>;
using PacketPtr = std::unique_ptr<AVPacket, PacketFreer>;
using ScalerPtr = std::unique_ptr<SwsContext, ScaleFreer>;

// Opens url for demuxing into format; FFmpeg's error code (< 0) when it cannot.
// io: the context to read through instead of opening url (it must outlive format).
inline int openInput(FormatPtr &format, const char *url, AVDictionary **options = nullptr,
                     const AVInputFormat *known = nullptr, AVIOContext *io = nullptr)
{
    AVFormatContext *raw = nullptr;
    if (io) {
        if (!(raw = avformat_alloc_context()))
            return AVERROR(ENOMEM);
        raw->pb = io;
    }
    const int rc = avformat_open_input(&raw, url, known, options);
    format.reset(rc < 0 ? nullptr : raw);
    return rc;
}

} // namespace tagmoor::ffmpeg
