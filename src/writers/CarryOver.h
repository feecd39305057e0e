#pragma once
// Carry-over: the source's items that the new items do not replace follow
// the new items, in the source's order. An item is replaced when a new item
// has its identifier, or when a new item stands for the same field under
// another identifier (a source "mdta/...make" beside a new common make would
// otherwise come last and win when the output is read back).

#include "platform/media/MetadataItem.h"

#include <QString>

namespace tagmoor::writers {

// The identifiers that an item written under identifier replaces (itself included).
QStringList replacedIdentifiers(const QString &identifier);

// newItems followed by the source's items that none of them replaces.
media::MetadataItemList carryOver(const media::MetadataItemList &newItems, const media::MetadataItemList &source);

} // namespace tagmoor::writers
