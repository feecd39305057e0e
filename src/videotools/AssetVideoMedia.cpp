/*
 * Reads a source's facts from the media layer's asset and leaves decoding to FfmpegFrameSource;
 * the two calls open the path separately and share no state.
 */
#include "videotools/AssetVideoMedia.h"

#include "platform/media/MediaAsset.h"
#include "videotools/FfmpegFrameSource.h"

#include <cmath>

namespace tagmoor::videotools {

SourceFacts AssetVideoMedia::facts(const QString &path) const
{
    SourceFacts facts;
    const std::shared_ptr<const media::MediaAsset> asset = media::MediaAsset::open(path);
    facts.readable = asset->isReadable();
    const double seconds = asset->duration().seconds();
    // A NaN, infinite or negative duration becomes 0, for which frameTimes returns no times at
    // all.
    facts.durationSeconds = std::isfinite(seconds) && seconds > 0 ? seconds : 0;
    const QList<media::MediaTrack> video = asset->tracksWithMediaType(media::MediaType::Video);
    facts.hasVideo = !video.isEmpty();
    facts.hasAudio = !asset->tracksWithMediaType(media::MediaType::Audio).isEmpty();
    // Guarded by hasVideo because first() must not be called on an empty list.
    if (facts.hasVideo)
        facts.naturalSize = video.first().naturalSize.toSize();
    return facts;
}

std::unique_ptr<FrameSource> AssetVideoMedia::openFrames(const QString &path) const
{
    return FfmpegFrameSource::open(path);
}

} // namespace tagmoor::videotools
