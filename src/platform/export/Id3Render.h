#pragma once
// Renders "id3" key space items (keys are ID3v2 frame IDs: "TIT2", "COMM", "APIC", "WXXX"...)
// into the bytes of one ID3v2.4 tag, text in UTF-8.

#include "platform/media/MetadataItem.h"

#include <QByteArray>
#include <QStringList>

namespace tagmoor::media {

// Empty when no item could be rendered; identifiers left out go to skipped with the reason.
QByteArray renderId3v2Tag(const MetadataItemList &items, QStringList *skipped);

} // namespace tagmoor::media
