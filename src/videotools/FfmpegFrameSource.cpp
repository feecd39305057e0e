#include "videotools/FfmpegFrameSource.h"
#include "platform/NativePath.h"
#include "platform/media/FrameImage.h"

#include "platform/Log.h"
#include "platform/media/FfmpegHandles.h"

#include <QFile>
#include <QTransform>
#include <cmath>

extern "C" {
#include <libavutil/display.h>
}

namespace tagmoor::videotools {

namespace {

// Asking for a time further ahead than this seeks instead of decoding through.
constexpr double kSeekAhead = 3.0;
// Decoding gives up after this many packets without reaching the time asked for.
constexpr int kMaxPacketsPerFrame = 20000;

} // namespace

struct FfmpegFrameSource::State {
    ffmpeg::FormatPtr format;
    ffmpeg::CodecPtr decoder;
    ffmpeg::PacketPtr packet{av_packet_alloc()};
    ffmpeg::FramePtr frame{av_frame_alloc()};
    ffmpeg::ScalerPtr scaler;
    int stream = -1;
    double timeBase = 0;
    double startTime = 0;
    double rotation = 0;     // degrees, counter-clockwise as stored
    QImage held;             // last frame at or before the last time asked
    double heldTime = -1;
    QImage ahead;            // first frame after it, already decoded
    double aheadTime = -1;
    bool endOfStream = false;

    double frameTime(const AVFrame *f) const
    {
        const int64_t pts = f->best_effort_timestamp != AV_NOPTS_VALUE ? f->best_effort_timestamp : f->pts;
        return pts == AV_NOPTS_VALUE ? heldTime + 1e-6 : double(pts) * timeBase - startTime;
    }

    QImage toImage(const AVFrame *f)
    {
        if (f->width <= 0 || f->height <= 0)
            return {};
        scaler.reset(sws_getCachedContext(scaler.release(), f->width, f->height, AVPixelFormat(f->format), f->width,
                                          f->height, AV_PIX_FMT_RGB32, SWS_BICUBIC, nullptr, nullptr, nullptr));
        if (!scaler)
            return {};
        QImage image = media::scaleFrameToImage(scaler.get(), f, f->width, f->height, QImage::Format_RGB32);
        if (image.isNull())
            return {};
        const AVRational sar = f->sample_aspect_ratio;
        if (sar.num > 0 && sar.den > 0 && sar.num != sar.den) {
            const int width = std::max(1, int(std::lround(f->width * av_q2d(sar))));
            image = image.scaled(width, f->height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
        if (std::fmod(std::abs(rotation), 360.0) > 0.5)
            image = image.transformed(QTransform().rotate(-rotation));
        return image;
    }

    // Decodes the next frame into ahead; false at the end of the stream.
    bool decodeNext()
    {
        for (int packets = 0; packets < kMaxPacketsPerFrame; ++packets) {
            const int received = avcodec_receive_frame(decoder.get(), frame.get());
            if (received >= 0) {
                aheadTime = frameTime(frame.get());
                ahead = toImage(frame.get());
                av_frame_unref(frame.get());
                return true;
            }
            if (received == AVERROR_EOF || endOfStream) {
                endOfStream = true;
                return false;
            }
            const int read = av_read_frame(format.get(), packet.get());
            if (read < 0) {
                avcodec_send_packet(decoder.get(), nullptr); // drain
                endOfStream = true;
                const int drained = avcodec_receive_frame(decoder.get(), frame.get());
                if (drained >= 0) {
                    aheadTime = frameTime(frame.get());
                    ahead = toImage(frame.get());
                    av_frame_unref(frame.get());
                    endOfStream = false; // more may follow from the drain
                    return true;
                }
                return false;
            }
            if (packet->stream_index == stream)
                avcodec_send_packet(decoder.get(), packet.get());
            av_packet_unref(packet.get());
        }
        return false;
    }

    void seekTo(double seconds)
    {
        const int64_t target = int64_t((seconds + startTime) / timeBase);
        av_seek_frame(format.get(), stream, target, AVSEEK_FLAG_BACKWARD);
        avcodec_flush_buffers(decoder.get());
        held = {};
        heldTime = -1;
        ahead = {};
        aheadTime = -1;
        endOfStream = false;
    }
};

FfmpegFrameSource::FfmpegFrameSource(std::unique_ptr<State> state) : m(std::move(state)) {}
FfmpegFrameSource::~FfmpegFrameSource() = default;

std::unique_ptr<FfmpegFrameSource> FfmpegFrameSource::open(const QString &path)
{
    auto state = std::make_unique<State>();
    if (ffmpeg::openInput(state->format, encodePath(path).constData()) < 0)
        return nullptr;
    AVFormatContext *raw = state->format.get();
    if (avformat_find_stream_info(raw, nullptr) < 0)
        return nullptr;
    const AVCodec *codec = nullptr;
    state->stream = av_find_best_stream(raw, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (state->stream < 0 || !codec)
        return nullptr;
    AVStream *stream = raw->streams[state->stream];
    if (stream->disposition & AV_DISPOSITION_ATTACHED_PIC)
        return nullptr; // cover art is no video
    for (unsigned i = 0; i < raw->nb_streams; ++i) {
        if (int(i) != state->stream)
            raw->streams[i]->discard = AVDISCARD_ALL;
    }
    state->decoder.reset(avcodec_alloc_context3(codec));
    if (!state->decoder || avcodec_parameters_to_context(state->decoder.get(), stream->codecpar) < 0)
        return nullptr;
    state->decoder->thread_count = 0;
    if (avcodec_open2(state->decoder.get(), codec, nullptr) < 0 || !state->packet || !state->frame)
        return nullptr;
    state->timeBase = av_q2d(stream->time_base);
    if (state->timeBase <= 0)
        return nullptr;
    state->startTime = stream->start_time != AV_NOPTS_VALUE ? double(stream->start_time) * state->timeBase : 0;
    if (const uint8_t *matrix = av_stream_get_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, nullptr)) {
        const double angle = av_display_rotation_get(reinterpret_cast<const int32_t *>(matrix));
        if (std::isfinite(angle))
            state->rotation = angle;
    }
    return std::unique_ptr<FfmpegFrameSource>(new FfmpegFrameSource(std::move(state)));
}

std::optional<QImage> FfmpegFrameSource::frameAt(double seconds, bool)
{
    if (!std::isfinite(seconds) || seconds < 0)
        return std::nullopt;
    State &s = *m;
    const double known = s.aheadTime >= 0 ? s.aheadTime : s.heldTime;
    if ((s.heldTime >= 0 && seconds < s.heldTime) || (known >= 0 && seconds > known + kSeekAhead)
        || (known < 0 && seconds > kSeekAhead))
        s.seekTo(seconds);
    // Move forward while the next frame is not after the time asked.
    while (true) {
        if (s.aheadTime < 0 && !s.decodeNext())
            break;
        if (s.aheadTime > seconds + 1e-6 && !s.held.isNull())
            break;
        s.held = s.ahead;
        s.heldTime = s.aheadTime;
        s.ahead = {};
        s.aheadTime = -1;
        if (s.heldTime > seconds + 1e-6)
            break; // the first frame lies after the time: it is the nearest
    }
    if (s.held.isNull())
        return std::nullopt;
    return s.held;
}

} // namespace tagmoor::videotools
