#pragma once
// Source facts from the media layer's asset, frames decoded with FFmpeg.

#include "videotools/VideoFrames.h"

namespace tagmoor::videotools {

class AssetVideoMedia : public VideoMedia
{
public:
    SourceFacts facts(const QString &path) const override;
    std::unique_ptr<FrameSource> openFrames(const QString &path) const override;
};

} // namespace tagmoor::videotools
