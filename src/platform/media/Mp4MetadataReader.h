#pragma once
// The movie-level metadata items of an ISO base media / QuickTime file, in the
// order the file holds them: moov/udta atoms ("udta/...", 3GPP "uiso/..."),
// udta/meta item lists ("itsk/..." or, with an 'mdta' handler, "mdta/<key>"),
// and moov/meta keys ("mdta/<key>").

#include "platform/media/BoxTree.h"
#include "platform/media/ByteSource.h"
#include "platform/media/MetadataItem.h"

namespace tagmoor::media {

class Mp4MetadataReader
{
public:
    // Items of tree read from source. Damaged item boxes are skipped and noted in problems.
    static MetadataItemList read(const ByteSource &source, const BoxTree &tree, QStringList *problems = nullptr);

    // Items of one 'meta' box (iTunes list or QuickTime keys, by its handler).
    static MetadataItemList readMeta(const ByteSource &source, const Box &meta, QStringList *problems = nullptr);
    // Items of one entry of an item list whose meta box has that handler (keys: the meta's key names).
    static MetadataItemList readListEntry(const ByteSource &source, const Box &entry, const QByteArray &handler,
                                          const QList<QPair<QByteArray, QString>> &keys, QStringList *problems = nullptr);
    // Items of one user-data atom other than 'meta'.
    static MetadataItemList readUserDataAtom(const ByteSource &source, const Box &atom, QStringList *problems = nullptr);
    // The key names of a 'keys' box payload, index 1 first: {namespace, name}.
    static QList<QPair<QByteArray, QString>> decodeKeys(const QByteArray &payload);
};

} // namespace tagmoor::media
