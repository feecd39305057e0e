/*
 * Converts decoded frames to QImage with libswscale. frameToImage() picks the output size, keeps
 * the caller's scaler up to date and leaves the pixel work to scaleFrameToImage(). Stretching to
 * square pixels comes last, on the finished image.
 */
#include "platform/media/FrameImage.h"

#include <algorithm>
#include <cmath>
#include <memory>

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/mem.h>
#include <libswscale/swscale.h>
}

namespace tagmoor::media {

namespace {
constexpr qsizetype kAlign = 64;
struct AvFreer {
    void operator()(uint8_t *p) const { av_free(p); }
};
} // namespace

QImage scaleFrameToImage(SwsContext *scaler, const AVFrame *frame, int width, int height, QImage::Format format)
{
    // The limit of 32768 per side also keeps the row length well within the int that libswscale
    // takes.
    if (!scaler || !frame || width <= 0 || height <= 0 || width > 1 << 15 || height > 1 << 15)
        return {};
    const int bytesPerPixel = format == QImage::Format_RGB888 ? 3 : format == QImage::Format_RGB32 ? 4 : 0;
    if (bytesPerPixel == 0)
        return {};
    // Each row padded by a whole block, and two spare rows after the last.
    const qsizetype stride = (qsizetype(width) * bytesPerPixel + kAlign - 1) / kAlign * kAlign + kAlign;
    // A 100 pixel RGB888 row has 300 bytes, rounded up to 320 and padded to 384.
    std::unique_ptr<uint8_t, AvFreer> buffer(static_cast<uint8_t *>(av_malloc(size_t(stride * (height + 2)))));
    if (!buffer)
        return {};
    uint8_t *dst[4] = {buffer.get(), nullptr, nullptr, nullptr};
    int dstStride[4] = {int(stride), 0, 0, 0};
    if (sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, dst, dstStride) <= 0)
        return {};
    // The QImage only borrows the buffer, so copy() must detach it before the buffer is freed on
    // return.
    return QImage(buffer.get(), width, height, stride, format).copy();
}

QImage frameToImage(const AVFrame *frame, const FrameConversion &conversion, ffmpeg::ScalerPtr &scaler)
{
    if (!frame || frame->width <= 0 || frame->height <= 0)
        return {};
    int width = frame->width;
    int height = frame->height;
    if (conversion.maxSide > 0) {
        // A 1024x512 frame with maxSide 256 scales by 0.25 to 256x128. The lower bound of 1 keeps
        // very thin frames from losing a side.
        const double scale = std::min(1.0, double(conversion.maxSide) / double(std::max(width, height)));
        width = std::max(1, int(width * scale));
        height = std::max(1, int(height * scale));
    }
    const AVPixelFormat pixels = conversion.format == QImage::Format_RGB888 ? AV_PIX_FMT_RGB24 : AV_PIX_FMT_RGB32;
    // sws_getCachedContext() returns the context it was given or frees it and makes another, so
    // ownership is released first to avoid a double free.
    scaler.reset(sws_getCachedContext(scaler.release(), frame->width, frame->height, AVPixelFormat(frame->format),
                                      width, height, pixels, conversion.scaleFlags, nullptr, nullptr, nullptr));
    QImage image = scaleFrameToImage(scaler.get(), frame, width, height, conversion.format);
    const AVRational sar = frame->sample_aspect_ratio;
    if (image.isNull() || !conversion.squarePixels || sar.num <= 0 || sar.den <= 0 || sar.num == sar.den)
        return image;
    // Only the width changes: 720 pixels at 16:15 become 768. It can therefore exceed maxSide.
    const int square = std::max(1, int(std::lround(width * av_q2d(sar))));
    return image.scaled(square, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace tagmoor::media
