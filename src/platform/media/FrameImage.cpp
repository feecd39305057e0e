/*
 * Scales a decoded frame into a padded temporary buffer and returns a QImage with pixels of its
 * own; bad arguments, unsupported formats and failed steps give a null image.
 */
#include "platform/media/FrameImage.h"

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
    if (!scaler || !frame || width <= 0 || height <= 0 || width > 1 << 15 || height > 1 << 15)
        return {};
    const int bytesPerPixel = format == QImage::Format_RGB888 ? 3 : format == QImage::Format_RGB32 ? 4 : 0;
    if (bytesPerPixel == 0)
        return {};
    // Each row padded by a whole block, and two spare rows after the last.
    const qsizetype stride = (qsizetype(width) * bytesPerPixel + kAlign - 1) / kAlign * kAlign + kAlign;
    // For 100 RGB888 pixels, 300 bytes round up to 320 and the extra block makes a stride of 384.
    std::unique_ptr<uint8_t, AvFreer> buffer(static_cast<uint8_t *>(av_malloc(size_t(stride * (height + 2)))));
    if (!buffer)
        return {};
    uint8_t *dst[4] = {buffer.get(), nullptr, nullptr, nullptr};
    int dstStride[4] = {int(stride), 0, 0, 0};
    if (sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, dst, dstStride) <= 0)
        return {};
    // The QImage only wraps the buffer, which is freed on return, so the deep copy is essential.
    return QImage(buffer.get(), width, height, stride, format).copy();
}

} // namespace tagmoor::media
