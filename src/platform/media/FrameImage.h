#pragma once
// Conversion of a decoded video frame into a QImage through libswscale.

#include "platform/media/FfmpegHandles.h"

#include <QImage>

namespace tagmoor::media {

// How a frame becomes an image.
struct FrameConversion {
    QImage::Format format = QImage::Format_RGB32; // or QImage::Format_RGB888
    int scaleFlags = SWS_BICUBIC;
    int maxSide = 0;           // fit within maxSide x maxSide (never enlarged); 0 keeps the frame's size
    bool squarePixels = false; // stretch the width by the frame's sample aspect ratio
};

// The frame converted as asked; scaler is reused while the frame's size and format
// stay the same. Null on failure.
QImage frameToImage(const AVFrame *frame, const FrameConversion &conversion, ffmpeg::ScalerPtr &scaler);

// Scales frame with scaler (made for frame's size and format, output
// AV_PIX_FMT_RGB32 for QImage::Format_RGB32 or AV_PIX_FMT_RGB24 for
// QImage::Format_RGB888) into a width x height image; null on failure.
// libswscale's vector code writes past the end of a row whose byte length is
// not a multiple of its block size, so it scales into a padded buffer first.
QImage scaleFrameToImage(SwsContext *scaler, const AVFrame *frame, int width, int height, QImage::Format format);

} // namespace tagmoor::media
