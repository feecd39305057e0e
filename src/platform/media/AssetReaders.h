#pragma once
// Chooses the reader for a file by its content: ISO base media through our
// box reader, audio tag formats through TagLib (tracks from libavformat),
// everything else through libavformat alone.

#include "platform/media/MediaAsset.h"

#include <memory>

namespace tagmoor::media {

std::shared_ptr<const MediaAsset> readAsset(const QString &path);

} // namespace tagmoor::media
