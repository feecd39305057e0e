#pragma once
// Builds the metadata boxes of an MPEG-4 family file from a list of items:
//   itsk -> moov/udta/meta (handler mdir)/ilst, one atom per key, one data box per value;
//           keys that are no four-character code become free-form (----) items
//   udta -> moov/udta atoms (international text for (c) atoms, raw bytes otherwise)
//   uiso -> moov/udta 3GPP boxes (titl, dscp, cprt, perf, auth, gnre, albm, yrrc, kywd, loci, date)
//   mdta -> moov/meta (handler mdta) with keys and ilst, typed by the item's data type
//   id3  -> moov/udta/meta (handler ID32)/ID32 holding one ID3v2.4 tag, for the
//           frames left after those with an iTunes item became that item
// Common, audio-information and ID3 items are mapped first (CommonKeys.h).

#include "platform/media/MetadataItem.h"

#include <QByteArray>
#include <QStringList>

namespace tagmoor::media {

struct MetadataBoxes {
    QByteArray udta;     // complete moov/udta box, empty when nothing goes there
    QByteArray moovMeta; // complete moov/meta box, empty when no mdta item
    QStringList skipped; // identifiers that could not be written, with the reason
};

MetadataBoxes buildMetadataBoxes(const MetadataItemList &items);

// One built box and the identifier of the items it holds.
struct BuiltAtom {
    QString identifier;
    QByteArray bytes;
};

// An entry of the QuickTime keys list: its key name and its data boxes.
struct KeyedEntry {
    QString identifier;
    QByteArray key;
    QByteArray dataBoxes;
};

// The boxes of native items (no common items; see resolveToNativeItems), each on its own.
struct NativeAtoms {
    QList<BuiltAtom> userData; // moov/udta atoms
    QList<BuiltAtom> itemList; // iTunes list entries, one per key
    QList<BuiltAtom> freeForm; // free-form iTunes entries, one per item
    QList<KeyedEntry> keyed;   // QuickTime keys entries, one per key
    QByteArray id3Meta;        // udta/meta (ID32) for the ID3 frames, empty without one
    QStringList skipped;
};

NativeAtoms buildNativeAtoms(const MetadataItemList &nativeItems);

// udta/meta with the iTunes list handler around the given list entries.
QByteArray itemListMeta(const QByteArray &entries);
// moov/meta with the QuickTime keys handler, the keys numbered from 1 in list order.
QByteArray keyedMeta(const QList<KeyedEntry> &entries);
// One key of a keys box ("mdta" namespace) and one entry of its item list.
QByteArray keyNameEntry(const QByteArray &name);
QByteArray keyedListEntry(quint32 index, const QByteArray &dataBoxes);

// ISO 6709 text ("+37.33-122.03+10/") to latitude, longitude and altitude; false when
// it does not hold at least a latitude and a longitude.
bool parseIso6709(const QString &text, double *latitude, double *longitude, double *altitude);

} // namespace tagmoor::media
