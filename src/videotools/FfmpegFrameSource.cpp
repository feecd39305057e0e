#include "videotools/FfmpegFrameSource.h"

#include "platform/media/VideoFrameDecoder.h"

#include <cmath>

namespace tagmoor::videotools {

namespace {

// Asking for a time further ahead than this seeks instead of decoding through.
constexpr double kSeekAhead = 3.0;

// A decoded frame, turned into an image only when it is asked for.
struct TimedFrame {
    ffmpeg::FramePtr frame{av_frame_alloc()};
    double time = -1; // seconds from the stream's start; negative when there is none

    void clear()
    {
        av_frame_unref(frame.get());
        time = -1;
    }
};

} // namespace

struct FfmpegFrameSource::State {
    std::unique_ptr<media::VideoFrameDecoder> decoder;
    double timeBase = 0;
    double startTime = 0;
    TimedFrame held;  // last frame at or before the last time asked
    TimedFrame ahead; // first frame after it, already decoded
    QImage heldImage; // held's picture, once made

    // Decodes the next frame into ahead; false at the end of the stream.
    bool decodeNext()
    {
        const AVFrame *frame = decoder->next();
        if (!frame || av_frame_ref(ahead.frame.get(), frame) < 0)
            return false;
        const int64_t pts = media::VideoFrameDecoder::presentationPts(frame);
        ahead.time = pts == AV_NOPTS_VALUE ? held.time + 1e-6 : double(pts) * timeBase - startTime;
        return true;
    }

    void advance()
    {
        std::swap(held, ahead);
        ahead.clear();
        heldImage = {};
    }

    void seekTo(double seconds)
    {
        decoder->seek(int64_t((seconds + startTime) / timeBase));
        held.clear();
        ahead.clear();
        heldImage = {};
    }
};

FfmpegFrameSource::FfmpegFrameSource(std::unique_ptr<State> state) : m(std::move(state)) {}
FfmpegFrameSource::~FfmpegFrameSource() = default;

std::unique_ptr<FfmpegFrameSource> FfmpegFrameSource::open(const QString &path)
{
    auto state = std::make_unique<State>();
    // Cover art is no video.
    state->decoder = media::VideoFrameDecoder::open(path, {.threads = 0, .attachedPictures = false});
    if (!state->decoder || !state->held.frame || !state->ahead.frame)
        return nullptr;
    const AVStream *stream = state->decoder->stream();
    state->timeBase = av_q2d(stream->time_base);
    if (state->timeBase <= 0)
        return nullptr;
    state->startTime = double(state->decoder->startPts()) * state->timeBase;
    return std::unique_ptr<FfmpegFrameSource>(new FfmpegFrameSource(std::move(state)));
}

std::optional<QImage> FfmpegFrameSource::frameAt(double seconds, bool)
{
    if (!std::isfinite(seconds) || seconds < 0)
        return std::nullopt;
    State &s = *m;
    const double known = s.ahead.time >= 0 ? s.ahead.time : s.held.time;
    if ((s.held.time >= 0 && seconds < s.held.time) || (known >= 0 && seconds > known + kSeekAhead)
        || (known < 0 && seconds > kSeekAhead))
        s.seekTo(seconds);
    // Move forward while the next frame is not after the time asked.
    while (true) {
        if (s.ahead.time < 0 && !s.decodeNext())
            break;
        if (s.ahead.time > seconds + 1e-6 && s.held.time >= 0)
            break;
        s.advance();
        if (s.held.time > seconds + 1e-6)
            break; // the first frame lies after the time: it is the nearest
    }
    if (s.held.time < 0)
        return std::nullopt;
    if (s.heldImage.isNull())
        s.heldImage = s.decoder->image(
            s.held.frame.get(), {.format = QImage::Format_RGB32, .scaleFlags = SWS_BICUBIC, .squarePixels = true}, true);
    if (s.heldImage.isNull())
        return std::nullopt;
    return s.heldImage;
}

} // namespace tagmoor::videotools
