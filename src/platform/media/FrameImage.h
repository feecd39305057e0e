#pragma once
// Conversion of a decoded video frame into a QImage through libswscale.

#include <QImage>

struct AVFrame;
struct SwsContext;

namespace tagmoor::media {

// Scales frame with scaler (made for frame's size and format, output
// AV_PIX_FMT_RGB32 for QImage::Format_RGB32 or AV_PIX_FMT_RGB24 for
// QImage::Format_RGB888) into a width x height image; null on failure.
// libswscale's vector code writes past the end of a row whose byte length is
// not a multiple of its block size, so it scales into a padded buffer first.
QImage scaleFrameToImage(SwsContext *scaler, const AVFrame *frame, int width, int height, QImage::Format format);

} // namespace tagmoor::media
