/*
 * Gathers the metadata items found directly under moov, in the order their boxes stand in the
 * file. The top-level read sends each udta and meta child to its own path, and a meta nested in
 * udta takes the same path as one beside it. A meta first yields its key table, then its item
 * lists, whose entries are resolved against that table according to the handler type. Other
 * user-data atoms are decoded whole from their payload. Damage drops single entries and leaves a
 * note in the caller's problem list instead of ending the read.
 */
#include "platform/media/Mp4MetadataReader.h"

#include "platform/media/Mp4DataAtom.h"
#include "platform/media/TextDecoding.h"
#include "platform/media/UserDataAtoms.h"

namespace tagmoor::media {

namespace {
using text::be32;

// Metadata payloads larger than this are left out (cover art is far smaller).
constexpr qint64 kMaxItemPayload = 32 * 1024 * 1024;

QByteArray payloadOf(const ByteSource &source, const Box &box)
{
    return source.bytesAt(box.payloadOffset(), box.payloadSize(), kMaxItemPayload);
}

void note(QStringList *problems, const QString &text)
{
    // The list may be null, and it stops growing at 20 entries, so a badly damaged file cannot
    // fill it with thousands of notes.
    if (problems && problems->size() < 20)
        problems->append(text);
}

// One item per 'data' child of an item box.
void appendDataItems(const ByteSource &source, const Box &itemBox, const QString &keySpace, const QString &key,
                     MetadataItemList &out)
{
    // An item with several data children gives several items under one identifier, in box order;
    // an item without any gives none.
    for (const Box &c : itemBox.children) {
        if (c.type != "data")
            continue;
        const DecodedValue d = decodeDataAtom(payloadOf(source, c), itemBox.type);
        MetadataItem it;
        it.keySpace = keySpace;
        it.key = key;
        it.value = d.value;
        it.dataType = d.dataType;
        out.append(std::move(it));
    }
}

QString freeformName(const ByteSource &source, const Box &itemBox)
{
    if (const Box *name = itemBox.child("name")) {
        const QByteArray p = payloadOf(source, *name);
        // The first four bytes are the box's version and flags, not text. A shorter payload counts
        // as no name.
        if (p.size() >= 4)
            return text::utf8OrMacRoman(p.mid(4));
    }
    return {};
}

MetadataItemList readItemList(const ByteSource &source, const Box &ilst, const QByteArray &handler,
                              const QList<QPair<QByteArray, QString>> &keys, QStringList *problems)
{
    MetadataItemList out;
    for (const Box &itemBox : ilst.children)
        out.append(Mp4MetadataReader::readListEntry(source, itemBox, handler, keys, problems));
    return out;
}

void readUserData(const ByteSource &source, const Box &udta, MetadataItemList &out, QStringList *problems)
{
    for (const Box &atom : udta.children) {
        if (atom.type == "meta") {
            out.append(Mp4MetadataReader::readMeta(source, atom, problems));
            continue;
        }
        out.append(Mp4MetadataReader::readUserDataAtom(source, atom, problems));
    }
}
} // namespace

MetadataItemList Mp4MetadataReader::readListEntry(const ByteSource &source, const Box &itemBox, const QByteArray &handler,
                                                  const QList<QPair<QByteArray, QString>> &keys, QStringList *problems)
{
    MetadataItemList out;
    if (handler == "mdta") {
        // Under this handler the four type bytes are a big-endian, 1-based index into the key
        // table: 00 00 00 02 means keys.at(1). Zero must be refused before the subtraction below,
        // which would wrap.
        const quint32 index = be32(itemBox.type, 0);
        if (index == 0 || index > quint32(keys.size())) {
            note(problems, QStringLiteral("item list entry %1 names no key").arg(index));
            return out;
        }
        const auto &[ns, name] = keys.at(int(index - 1));
        const QString space = ns == "mdta" ? kKeySpaceQuickTimeMetadata : escapeFourCC(ns);
        appendDataItems(source, itemBox, space, name, out);
    } else if (itemBox.type == "----") {
        const QString name = freeformName(source, itemBox);
        appendDataItems(source, itemBox, kKeySpaceiTunes, name.isEmpty() ? QStringLiteral("%2D%2D%2D%2D") : name, out);
    } else {
        appendDataItems(source, itemBox, kKeySpaceiTunes, escapeFourCC(itemBox.type), out);
    }
    return out;
}

MetadataItemList Mp4MetadataReader::readUserDataAtom(const ByteSource &source, const Box &atom, QStringList *problems)
{
    // Checked before reading, so that an oversized atom is reported and its payload never loaded.
    if (atom.payloadSize() > kMaxItemPayload) {
        note(problems, QStringLiteral("user data atom '%1' too large").arg(atom.typeName()));
        return {};
    }
    return decodeUserDataAtom(atom.type, payloadOf(source, atom));
}

QList<QPair<QByteArray, QString>> Mp4MetadataReader::decodeKeys(const QByteArray &p)
{
    QList<QPair<QByteArray, QString>> keys;
    const quint32 count = be32(p, 4);
    qsizetype at = 8;
    for (quint32 i = 0; i < count && at + 8 <= p.size(); ++i) {
        const quint32 size = be32(p, at);
        // The size counts its own 8-byte header: 32 means a 24-byte name and the next entry 32
        // bytes on. Below 8 the name length would wrap. Stopping here, not skipping, keeps the
        // indexes of the keys already read valid.
        if (size < 8 || size > quint32(p.size() - at))
            break;
        keys.append({p.mid(at + 4, 4), text::utf8OrMacRoman(p.mid(at + 8, size - 8))});
        at += size;
    }
    return keys;
}

MetadataItemList Mp4MetadataReader::readMeta(const ByteSource &source, const Box &meta, QStringList *problems)
{
    QList<QPair<QByteArray, QString>> keys;
    // Keys are decoded before any item list, whichever box comes first.
    if (const Box *k = meta.child("keys"))
        keys = decodeKeys(payloadOf(source, *k));
    MetadataItemList out;
    for (const Box &c : meta.children)
        if (c.type == "ilst")
            out.append(readItemList(source, c, meta.handlerType, keys, problems));
    return out;
}

MetadataItemList Mp4MetadataReader::read(const ByteSource &source, const BoxTree &tree, QStringList *problems)
{
    MetadataItemList out;
    const Box *moov = tree.root("moov");
    if (!moov)
        return out;
    for (const Box &c : moov->children) {
        if (c.type == "udta")
            readUserData(source, c, out, problems);
        else if (c.type == "meta")
            out.append(readMeta(source, c, problems));
    }
    return out;
}

} // namespace tagmoor::media
