#include "library/VideoFrameGrabber.h"

#include "platform/Log.h"
#include "platform/media/VideoFrameDecoder.h"

namespace tagmoor::library {

QImage grabVideoFrame(const QString &path, int maxSide)
{
    // One thread (thumbnails are made several at a time); a broken stream gives up
    // after a bounded number of packets. Attached pictures (cover art) are a picture too.
    const auto decoder =
        media::VideoFrameDecoder::open(path, {.threads = 1, .attachedPictures = true, .packetBudget = 500});
    const AVFrame *frame = decoder ? decoder->next() : nullptr;
    if (!frame) {
        qCDebug(lcMedia) << "no frame for a thumbnail:" << path;
        return {};
    }
    return decoder->image(frame, {.format = QImage::Format_RGB32, .scaleFlags = SWS_AREA, .maxSide = maxSide}, true);
}

} // namespace tagmoor::library
