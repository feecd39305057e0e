#pragma once
// Chooses the reader for a file by its content: ISO base media through our
// box reader, audio tag formats through TagLib (tracks from libavformat),
// everything else through libavformat alone.

#include "platform/media/FfmpegProbe.h"
#include "platform/media/MediaAsset.h"

#include <memory>

namespace tagmoor::media {

// analysis: how the libavformat probe finds the stream facts (the same either way).
std::shared_ptr<const MediaAsset> readAsset(const QString &path,
                                            StreamAnalysis analysis = StreamAnalysis::HeadersWhereTheySuffice);

} // namespace tagmoor::media
