#pragma once
// Tags of formats without key spaces of their own (Vorbis comments, APE,
// ASF, Matroska and other libavformat dictionaries) as items under the
// identifiers the reader tables know: audio onto ID3 frames ("TITLE" →
// "id3/TIT2"), video descriptions, dates and camera facts onto QuickTime
// metadata keys ("DESCRIPTION" → "mdta/com.apple.quicktime.description").

#include "platform/media/MetadataItem.h"

namespace tagmoor::media {

enum class TagTarget { Audio, Video };

// Items for one tag (name compared without letter case; unified names of
// TagLib's property map and libavformat's keys both work). Unknown names give
// an item in the "id3" space under "TXXX" for audio, none for video.
MetadataItemList itemsForTag(const QString &name, const QString &value, TagTarget target);

} // namespace tagmoor::media
