#pragma once
// A track's samples in decoding order with their presentation times
// (AVAssetReader with a track output), read from the container without decoding.

#include "platform/media/MediaTime.h"
#include "platform/media/MediaTrack.h"

#include <QList>
#include <QString>
#include <optional>

namespace tagmoor::media {

// Presentation times of the ordinal-th track of the type (0: the first), in the track's
// own timescale; nullopt with error when the file or track cannot be read.
std::optional<QList<MediaTime>> samplePresentationTimes(const QString &path, MediaType type, int ordinal = 0,
                                                        QString *error = nullptr);

} // namespace tagmoor::media
