#pragma once
// Animated GIF files through FFmpeg: one palette made from all frames (palettegen)
// applied with dithering (paletteuse), written by the gif muxer.

#include <QImage>
#include <QSize>
#include <QString>

#include <vector>

namespace tagmoor::image {

struct GifOptions {
    int loopCount = 0;        // 0 loops endlessly
    QSize frameSize;          // frames are drawn at this size; invalid: the first frame's
    double frameDelay = 0.1;  // seconds each frame shows
};

struct GifResult {
    bool ok = false;
    QString error;
};

// Writes frames as an animated GIF to path (atomically). No frames give a valid GIF
// without images.
GifResult writeAnimatedGif(const QString &path, const std::vector<QImage> &frames, const GifOptions &options = {});

} // namespace tagmoor::image
