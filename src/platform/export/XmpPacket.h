#pragma once
// The XMP packet of an MPEG-4 family file carried into a rewrite: the text
// properties the metadata list also holds (title, creator, description,
// rights) take the list's values, so no reader finds an older one there.

#include "platform/media/MetadataItem.h"

#include <QByteArray>
#include <optional>

namespace tagmoor::media {

// The packet with those properties set from items (erased where the list
// clears them with an empty item); the packet itself when none differs;
// nullopt when it cannot be parsed. A property the list does not name stays.
std::optional<QByteArray> updatedXmpPacket(const QByteArray &packet, const MetadataItemList &items);

} // namespace tagmoor::media
