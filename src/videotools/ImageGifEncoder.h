#pragma once
// Animated GIFs through the image layer (one palette for all frames).

#include "videotools/VideoFrames.h"

namespace tagmoor::videotools {

class ImageGifEncoder : public GifEncoder
{
public:
    bool write(const QString &path, const QList<QImage> &frames, int loopCount, double frameSeconds) override;
};

} // namespace tagmoor::videotools
