#pragma once
// Asset of an ISO base media / QuickTime file (mp4, mov, m4a, 3gp...) through
// our own box reader: metadata items with their key spaces, duration, tracks.

#include "platform/media/ByteSource.h"
#include "platform/media/MediaAsset.h"

#include <memory>

namespace tagmoor::media {

class IsoBmffAssetReader
{
public:
    static std::shared_ptr<const MediaAsset> read(const QString &path, const ByteSource &source);
};

} // namespace tagmoor::media
