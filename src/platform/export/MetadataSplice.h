#pragma once
// The movie-level metadata of a save as an edit of the source's own boxes:
// the udta and meta children of the source's moov are read as the reader
// reads them, and only the boxes whose items the new list changes are
// rebuilt (in their place, or appended to their list). Every other box --
// atoms the reader does not know, list entries with their data types and
// locales, handlers, keys, padding, terminators -- is copied byte for byte.
// A QuickTime XMP packet (udta/XMP_) takes the edited texts (XmpPacket.h).

#include "platform/media/MetadataItem.h"

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <optional>

namespace tagmoor::media {

struct SplicedMetadata {
    QList<QByteArray> userData; // complete moov/udta boxes
    QList<QByteArray> metas;    // complete moov/meta boxes
    // The native items of every identifier whose items changed; a cleared one
    // as an empty text item (what an XMP packet has to follow).
    MetadataItemList edits;
    QStringList skipped;        // identifiers that could not be written, with the reason
};

// sourceBoxes: the udta and meta children of the source's moov, whole boxes in file order.
// items: every item the output is to hold (the source's carried ones included).
SplicedMetadata spliceMetadataBoxes(const QList<QByteArray> &sourceBoxes, const MetadataItemList &items);

// A top-level ISO meta box carried into a rewrite, its XMP packet (an 'xml ' box) taking the
// edited texts; the box itself when nothing differs. nullopt when it cannot be carried: its item
// locations ('iloc') point into the file, or it holds an ID3 tag (ID32) with the old texts.
std::optional<QByteArray> carriedFileMeta(const QByteArray &metaBox, const MetadataItemList &edits);

} // namespace tagmoor::media
