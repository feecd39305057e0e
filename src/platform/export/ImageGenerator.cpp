/*
 * Finds the frame to show for a requested time and converts it to an image. The first request
 * opens the decoder, which later ones reuse; each request turns seconds into stream ticks, seeks,
 * and decodes forward until a frame meets the tolerance. The decoder's position is shared state,
 * so calls on one object must not overlap.
 */
#include "platform/export/ImageGenerator.h"

#include "platform/media/VideoFrameDecoder.h"

#include <cmath>

namespace tagmoor::media {

ImageGenerator::ImageGenerator(const QString &path) : m_path(path) {}
ImageGenerator::~ImageGenerator() = default;

std::optional<QImage> ImageGenerator::copyImageAtTime(MediaTime time, MediaTime *actualTime, QString *error)
{
    auto fail = [error](const QString &text) -> std::optional<QImage> {
        if (error)
            *error = text;
        return std::nullopt;
    };
    if (!time.isValid() || time.value < 0)
        return fail(QStringLiteral("The requested time is invalid."));
    // A failed open leaves m_decoder null, so the next call tries again.
    if (!m_decoder) {
        using Failure = VideoFrameDecoder::Failure;
        Failure failure = Failure::None;
        m_decoder = VideoFrameDecoder::open(m_path, {.threads = 0, .attachedPictures = true}, &failure);
        if (!m_decoder)
            return fail(failure == Failure::Unreadable ? QStringLiteral("The file could not be read as media.")
                        : failure == Failure::NoVideo  ? QStringLiteral("The file has no decodable video track.")
                                                       : QStringLiteral("The video decoder could not be opened."));
    }
    VideoFrameDecoder &d = *m_decoder;
    const AVStream *st = d.stream();
    const double t = time.seconds();
    // A container without a known duration gives 0 here, which turns off the check for times past
    // the end.
    const double duration = d.format()->duration > 0 ? double(d.format()->duration) / AV_TIME_BASE : 0;
    if (duration > 0 && t >= duration)
        return fail(QStringLiteral("The requested time lies past the end of the video."));
    const double tb = av_q2d(st->time_base);
    const int64_t start = d.startPts();
    // Ticks count from the stream's own start. The small addend absorbs rounding in the division:
    // a quotient of 2.9999999999 becomes tick 3, not 2.
    const int64_t target = start + int64_t(std::floor(t / tb + 1e-6));
    const bool anyKeyFrame = !m_before.isValid() && !m_after.isValid();
    // With a time of 10 s and a tolerance of 0.5 s, earliest is 9.5: a key frame at 8 s is decoded
    // past, and the first frame from 9.5 s on ends the search.
    const double earliest = m_before.isValid() ? t - m_before.seconds() : -INFINITY;

    // Decode forward from the key frame: the first frame within the tolerance will do;
    // otherwise the last one at or before t (the first one when all lie after it).
    d.seek(target);
    ffmpeg::FramePtr shown(av_frame_alloc());
    bool haveShown = false;
    while (const AVFrame *frame = shown ? d.next() : nullptr) {
        const int64_t pts = VideoFrameDecoder::presentationPts(frame);
        // The frame already held is the one on screen at the target. With frames at 0, 0.04 and
        // 0.08 s and no tolerance, a request for 0.05 s stops at 0.08 and keeps 0.04.
        if (haveShown && pts > target)
            break;
        // The previous reference must go first, as av_frame_ref expects an empty destination.
        av_frame_unref(shown.get());
        haveShown = av_frame_ref(shown.get(), frame) >= 0;
        if (anyKeyFrame || pts > target || double(pts - start) * tb >= earliest)
            break;
    }
    if (!haveShown)
        return fail(QStringLiteral("No frame could be decoded at the requested time."));
    const QImage image = d.image(
        shown.get(), {.format = QImage::Format_RGB888, .scaleFlags = SWS_BICUBIC | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT},
        m_applyTransform);
    const int64_t shownPts = VideoFrameDecoder::presentationPts(shown.get());
    if (actualTime) {
        *actualTime = MediaTime{shownPts - start, st->time_base.num == 1 ? st->time_base.den : 1000000};
        // A time base such as 1001/30000 has no whole number of ticks per second, so the time is
        // given in microseconds: tick 3 is 0.1001 s, or 100100.
        if (st->time_base.num != 1)
            actualTime->value = int64_t(std::llround(double(shownPts - start) * tb * 1e6));
    }
    return image;
}

} // namespace tagmoor::media
