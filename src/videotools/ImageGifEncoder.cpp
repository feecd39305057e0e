/*
 * Hands all frames to the image layer in one call and reduces its result to a bool; the error text
 * goes only to the log.
 */
#include "videotools/ImageGifEncoder.h"

#include "platform/Log.h"
#include "platform/image/GifEncoder.h"

#include <vector>

namespace tagmoor::videotools {

bool ImageGifEncoder::write(const QString &path, const QList<QImage> &frames, int loopCount, double frameSeconds)
{
    image::GifOptions options;
    options.loopCount = loopCount;
    options.frameDelay = frameSeconds;
    // Copying the list copies no pixels, since QImage shares its data.
    const image::GifResult result =
        image::writeAnimatedGif(path, std::vector<QImage>(frames.begin(), frames.end()), options);
    if (!result.ok)
        qCWarning(lcVideoTools) << "GIF not written:" << path << result.error;
    return result.ok;
}

} // namespace tagmoor::videotools
