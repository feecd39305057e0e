/*
 * Writes changed metadata into a source file's own metadata boxes while keeping the bytes of what
 * need not change. The Splicer constructor wraps the source boxes in a moov box, parses it, reads
 * the items of each box and compares them with the wanted items by identifier; only identifiers
 * that differ get newly built atoms. result() then walks the tree and puts those atoms in place of
 * the old ones, appending what has no old place. The set of taken identifiers is shared by all
 * steps and makes each new atom go out once, so the order of the walk matters. carriedFileMeta()
 * separately updates the XMP text in a file-level meta box.
 */
#include "platform/export/MetadataSplice.h"

#include "platform/Log.h"
#include "platform/export/BoxBytes.h"
#include "platform/export/CommonKeys.h"
#include "platform/export/MetadataBoxes.h"
#include "platform/export/XmpPacket.h"
#include "platform/media/BoxReader.h"
#include "platform/media/MemoryByteSource.h"
#include "platform/media/Mp4MetadataReader.h"

#include <QHash>
#include <QSet>
#include <functional>

namespace tagmoor::media {

using namespace boxbytes;

namespace {

using Keys = QList<QPair<QByteArray, QString>>;

// Data type and language count as well as the value, because both are written into the boxes: the
// same title under another language is a change.
bool sameItem(const MetadataItem &a, const MetadataItem &b)
{
    return a.keySpace == b.keySpace && a.key == b.key && a.dataType == b.dataType
        && a.extendedLanguageTag == b.extendedLanguageTag && a.value == b.value;
}

// The order matters too, so swapping two artists makes their identifier count as changed.
bool sameItems(const MetadataItemList &a, const MetadataItemList &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (!sameItem(a[i], b[i]))
            return false;
    return true;
}

// The result has to match MetadataItem::identifier(), because keyedMeta() looks up the identifiers
// of built entries among the ones made here.
QString keyIdentifier(const QPair<QByteArray, QString> &key)
{
    const QString space = key.first == "mdta" ? kKeySpaceQuickTimeMetadata : escapeFourCC(key.first);
    return space + QLatin1Char('/') + key.second;
}

// Meant for one use: result() marks identifiers as taken and fills m_out, so a second call would
// not give the same boxes. Other members hold the addresses of boxes inside m_tree, which
// therefore must stay as it is once collect() has run.
class Splicer
{
public:
    Splicer(const QList<QByteArray> &sourceBoxes, const MetadataItemList &items);
    SplicedMetadata result();

private:
    QByteArray raw(const Box &b) const { return m_bytes.mid(qsizetype(b.offset), qsizetype(b.size)); }
    Keys keysOf(const Box &meta) const;
    void collect();
    // The container with each child replaced by childBytes(child) and then appended() placed
    // after the last child; the bytes before, between and after the children stay.
    QByteArray rebuild(const Box &container, const std::function<QByteArray(const Box &)> &childBytes,
                       const std::function<QByteArray()> &appended = {}) const;
    QByteArray userData(const Box &udta, bool first);
    QByteArray meta(const Box &meta);
    QByteArray itemList(const Box &ilst, const Box &meta);
    QByteArray keyedMeta(const Box &meta);
    // The new boxes of a changed identifier, handed out once.
    QByteArray take(const QList<BuiltAtom> &atoms, const QString &id);
    QByteArray takeRest(const QList<BuiltAtom> &atoms);
    // Atoms that no box of the source's user data took: new atoms, a new iTunes list, ID3 frames.
    QByteArray newUserData();
    bool changed(const QString &id) const { return m_changed.contains(id); }

    QByteArray m_bytes; // a moov box around the source's metadata boxes
    // Must stay declared after m_bytes, since members are initialised in the order of their
    // declaration and this one is built from those bytes.
    MemoryByteSource m_source;
    BoxTree m_tree;
    MetadataItemList m_items;
    QHash<const Box *, MetadataItemList> m_itemsOf; // user-data atoms and list entries
    // The source's items by identifier, in the order collect() read them; this is the side the
    // wanted items are compared with.
    QHash<QString, MetadataItemList> m_sourceItems;
    // Identifiers that were added, altered or removed. For one that was removed no new atom
    // exists, so its old box is replaced by nothing.
    QSet<QString> m_changed;
    // Identifiers whose new boxes are already placed. One set serves all key spaces because an
    // identifier starts with its key space.
    QSet<QString> m_taken;
    NativeAtoms m_atoms;
    QList<BuiltAtom> m_listAtoms; // iTunes list entries, free-form ones last
    const Box *m_listTarget = nullptr;  // the meta whose iTunes list takes new entries
    const Box *m_keyedTarget = nullptr; // the meta whose keys take new keys
    SplicedMetadata m_out;
};

Splicer::Splicer(const QList<QByteArray> &sourceBoxes, const MetadataItemList &items)
    : m_bytes(box("moov", sourceBoxes.join())), m_source(m_bytes)
{
    // The tree has to exist before collect(), and the comparison further down needs the source
    // items that collect() gathers.
    m_tree = BoxReader::read(m_source);
    QStringList dropped;
    m_items = resolveToNativeItems(items, &dropped);
    for (const QString &id : dropped)
        m_out.skipped.append(id + QStringLiteral(": no place for this key in an MPEG-4 family file"));
    collect();

    QHash<QString, MetadataItemList> wanted;
    // A hash has no dependable order, so the identifiers are also listed by first appearance, and
    // new atoms later come out in the order of the wanted items.
    QStringList order;
    for (const MetadataItem &item : m_items) {
        if (!wanted.contains(item.identifier()))
            order.append(item.identifier());
        wanted[item.identifier()].append(item);
    }
    // Identifiers found only in the source are added too. Their wanted list is empty, so the
    // comparison below finds a difference and treats them as removed.
    for (auto it = m_sourceItems.cbegin(); it != m_sourceItems.cend(); ++it)
        if (!wanted.contains(it.key()))
            order.append(it.key());
    MetadataItemList changedItems;
    for (const QString &id : order) {
        if (sameItems(wanted.value(id), m_sourceItems.value(id)))
            continue;
        m_changed.insert(id);
        changedItems.append(wanted.value(id));
        if (wanted.value(id).isEmpty()) {
            // A removed identifier has no item left to stand for it, so the edits for the XMP
            // packets get one with an empty text. The identifier is split at its first slash only,
            // which keeps a key such as "a/b" whole.
            MetadataItem cleared;
            cleared.keySpace = id.section(QLatin1Char('/'), 0, 0);
            cleared.key = id.section(QLatin1Char('/'), 1);
            cleared.value = QString();
            m_out.edits.append(cleared);
        }
    }
    m_out.edits = changedItems + m_out.edits;
    // Only changed items are encoded. The others keep their source bytes, including details that a
    // new encoding might not reproduce.
    m_atoms = buildNativeAtoms(changedItems);
    m_listAtoms = m_atoms.itemList + m_atoms.freeForm;
    m_out.skipped.append(m_atoms.skipped);
}

// The position in the list is the key's number minus one. Without a keys box the list is empty.
Keys Splicer::keysOf(const Box &meta) const
{
    const Box *keys = meta.child("keys");
    return keys ? Mp4MetadataReader::decodeKeys(m_bytes.mid(qsizetype(keys->payloadOffset()), qsizetype(keys->payloadSize())))
                : Keys();
}

void Splicer::collect()
{
    const Box *moov = m_tree.root("moov");
    if (!moov)
        return;
    // The address of the box serves as the key, so callers must pass a box of m_tree itself and
    // not a copy.
    auto add = [this](const Box &b, const MetadataItemList &items) {
        m_itemsOf.insert(&b, items);
        for (const MetadataItem &item : items)
            m_sourceItems[item.identifier()].append(item);
    };
    // Reads entries of ilst boxes only, so the frames of an ID32 box do not become source items.
    auto collectMeta = [&](const Box &meta) {
        const Keys keys = keysOf(meta);
        for (const Box &c : meta.children) {
            if (c.type != "ilst")
                continue;
            for (const Box &entry : c.children)
                add(entry, Mp4MetadataReader::readListEntry(m_source, entry, meta.handlerType, keys));
        }
    };
    QList<const Box *> userDataMetas, movieMetas;
    for (const Box &c : moov->children) {
        if (c.type == "meta") {
            movieMetas.append(&c);
        } else if (c.type == "udta") {
            for (const Box &atom : c.children) {
                if (atom.type == "meta")
                    userDataMetas.append(&atom);
                else
                    add(atom, Mp4MetadataReader::readUserDataAtom(m_source, atom));
            }
        }
    }
    // When an identifier occurs at both levels, its values from the user data come first, and the
    // wanted items must be in that order to count as unchanged.
    for (const Box *meta : userDataMetas + movieMetas)
        collectMeta(*meta);
    // New keys go to the keys list at movie level, new iTunes entries to the list in the user data,
    // where readers look first.
    for (const Box *meta : movieMetas + userDataMetas)
        if (!m_keyedTarget && meta->handlerType == "mdta" && meta->child("ilst") && meta->child("keys"))
            m_keyedTarget = meta;
    // The first match wins, with the user data ahead of the movie level. A meta box without a
    // handler type is accepted as an iTunes list as well.
    for (const Box *meta : userDataMetas + movieMetas)
        if (!m_listTarget && (meta->handlerType == "mdir" || meta->handlerType.isEmpty()) && meta->child("ilst"))
            m_listTarget = meta;
}

QByteArray Splicer::rebuild(const Box &container, const std::function<QByteArray(const Box &)> &childBytes,
                            const std::function<QByteArray()> &appendedBytes) const
{
    // Starting at the payload and not at the first child carries along bytes in front of it, such
    // as the version field of a meta box.
    qint64 pos = container.payloadOffset();
    QByteArray body;
    bool same = true;
    for (const Box &c : container.children) {
        body += m_bytes.mid(qsizetype(pos), qsizetype(c.offset - pos));
        const QByteArray bytes = childBytes(c);
        // Size and bytes are both compared, so a child that was rebuilt to the same content does
        // not count as a change.
        same = same && bytes.size() == c.size && bytes == m_bytes.mid(qsizetype(c.offset), qsizetype(c.size));
        body += bytes;
        pos = c.end();
    }
    // Has to run after all children were handled: only then does m_taken show which new atoms
    // already found a place, and earlier they would be written at the end instead of where the old
    // ones stood.
    const QByteArray appended = appendedBytes ? appendedBytes() : QByteArray();
    // With nothing changed the original box is returned with its own header, instead of one that
    // box() writes anew.
    if (same && appended.isEmpty())
        return raw(container);
    body += appended;
    body += m_bytes.mid(qsizetype(pos), qsizetype(container.end() - pos));
    return box(container.type, body);
}

QByteArray Splicer::take(const QList<BuiltAtom> &atoms, const QString &id)
{
    if (m_taken.contains(id))
        return {};
    // Marked even if no atom matches. When several source boxes share an identifier, the first is
    // replaced by all the new atoms and the later ones by nothing, so no value appears twice.
    m_taken.insert(id);
    QByteArray out;
    for (const BuiltAtom &a : atoms)
        if (a.identifier == id)
            out += a.bytes;
    return out;
}

QByteArray Splicer::takeRest(const QList<BuiltAtom> &atoms)
{
    QByteArray out;
    for (const BuiltAtom &a : atoms)
        if (!m_taken.contains(a.identifier))
            out += a.bytes;
    // Marking needs a loop of its own because atoms can share an identifier, as free-form entries
    // do. Marking inside the first loop would drop the second of them.
    for (const BuiltAtom &a : atoms)
        m_taken.insert(a.identifier);
    return out;
}

QByteArray Splicer::newUserData()
{
    QByteArray out = takeRest(m_atoms.userData);
    // When the source has a list to extend, itemList() appends the new entries there, and a second
    // list is not started here.
    if (!m_listTarget && !m_listAtoms.isEmpty())
        out += itemListMeta(takeRest(m_listAtoms));
    return out + m_atoms.id3Meta;
}

QByteArray Splicer::itemList(const Box &ilst, const Box &meta)
{
    const auto appended = [&]() {
        // Compares addresses, so exactly one meta box receives the entries that replaced nothing.
        return &meta == m_listTarget ? takeRest(m_listAtoms) : QByteArray();
    };
    return rebuild(
        ilst,
        [this](const Box &entry) {
            const MetadataItemList items = m_itemsOf.value(&entry);
            // An entry that gave no items is kept as it is. Otherwise its first item speaks for
            // the whole entry.
            if (items.isEmpty() || !changed(items.first().identifier()))
                return raw(entry);
            const QString id = items.first().identifier();
            return take(m_listAtoms, id);
        },
        appended);
}

QByteArray Splicer::keyedMeta(const Box &meta)
{
    Keys keys = keysOf(meta);
    QHash<QString, quint32> indexOf;
    // Runs backwards so that a key name listed twice ends up with its lowest number, since a later
    // insert replaces an earlier one. Numbers start at 1, which leaves 0 free to mean that the key
    // is not there.
    for (qsizetype i = keys.size(); i > 0; --i)
        indexOf.insert(keyIdentifier(keys[i - 1]), quint32(i));
    QByteArray newKeys;
    int added = 0;
    // Works like take() but wraps the data boxes under a key number, which is known only here. A
    // removed identifier matches no built entry and yields nothing.
    auto entryFor = [&](const QString &id, quint32 index) {
        QByteArray out;
        if (m_taken.contains(id))
            return out;
        m_taken.insert(id);
        for (const KeyedEntry &e : m_atoms.keyed)
            if (e.identifier == id)
                out += keyedListEntry(index, e.dataBoxes);
        return out;
    };
    const auto appended = [&]() {
        QByteArray out;
        if (&meta == m_keyedTarget) {
            for (const KeyedEntry &e : m_atoms.keyed) {
                if (m_taken.contains(e.identifier))
                    continue;
                // The name may still stand in the keys box without any entry using it; its number
                // is then used again and no name is added.
                quint32 index = indexOf.value(e.identifier);
                if (index == 0) {
                    // With three keys in the source the first new one gets number 4. Adding it to
                    // keys right away makes the next one 5.
                    index = quint32(keys.size() + 1);
                    keys.append({"mdta", QString::fromUtf8(e.key)});
                    indexOf.insert(e.identifier, index);
                    newKeys += keyNameEntry(e.key);
                    ++added;
                }
                out += entryFor(e.identifier, index);
            }
        }
        return out;
    };
    const auto ilstBytes = [&](const Box &ilst) {
        return rebuild(
            ilst,
            [&](const Box &entry) {
                const MetadataItemList items = m_itemsOf.value(&entry);
                if (items.isEmpty() || !changed(items.first().identifier()))
                    return raw(entry);
                // The type field of such an entry holds its key number, so the replacement points
                // to the same name as before.
                return entryFor(items.first().identifier(), getU32(entry.type.constData()));
            },
            appended);
    };
    // The list first: it decides which keys are new.
    QHash<const Box *, QByteArray> lists;
    for (const Box &c : meta.children)
        if (c.type == "ilst")
            lists.insert(&c, ilstBytes(c));
    return rebuild(meta, [&](const Box &c) -> QByteArray {
        if (c.type == "ilst")
            return lists.value(&c);
        // Names are only added at the end and those of removed entries stay, because taking one
        // out would shift the numbers all other entries refer to. The size test covers the version
        // field and the count, four bytes each.
        if (c.type == "keys" && added > 0 && c.payloadSize() >= 8) {
            QByteArray payload = m_bytes.mid(qsizetype(c.payloadOffset()), qsizetype(c.payloadSize()));
            // Only the count at byte 4 is raised; the source's names stay in place and the new
            // ones follow them.
            setU32(payload.data() + 4, getU32(payload.constData() + 4) + uint32_t(added));
            return box("keys", payload + newKeys);
        }
        return raw(c);
    });
}

QByteArray Splicer::meta(const Box &meta)
{
    // The whole meta box goes, since newUserData() writes the new tag and the file would otherwise
    // hold two.
    if (meta.child("ID32") && !m_atoms.id3Meta.isEmpty())
        return {}; // replaced by the new ID3 frames
    if (meta.handlerType == "mdta")
        return keyedMeta(meta);
    const QByteArray b = rebuild(meta, [&](const Box &c) { return c.type == "ilst" ? itemList(c, meta) : raw(c); });
    if (meta.childOffset != 0)
        return b;
    // An iTunes list in a meta box without the version field (QuickTime's layout): readers that take
    // every meta for a full box (mutagen) cannot read it, so it gets the field iTunes writes.
    const qsizetype header = getU32(b.constData()) == 1 ? 16 : 8;
    // Takes off the old header, which is 16 bytes long when a size field of 1 announces a 64-bit
    // size, and sets four zero bytes before the body. This also happens when no entry changed, so
    // such a box grows by four bytes.
    return box("meta", QByteArray(4, '\0') + b.mid(header));
}

QByteArray Splicer::userData(const Box &udta, bool first)
{
    // Only the first user data box receives the new atoms; with several boxes they would otherwise
    // be offered to each one.
    const auto appended = [&]() { return first ? newUserData() : QByteArray(); };
    const auto childBytes = [&](const Box &atom) -> QByteArray {
        if (atom.type == "meta")
            return meta(atom);
        const MetadataItemList items = m_itemsOf.value(&atom);
        if (items.isEmpty())
            return raw(atom); // nothing the reader knows
        const QString id = items.first().identifier();
        // Comes before the XMP case, so a packet that was itself replaced or removed is not also
        // patched with the edits.
        if (changed(id))
            return take(m_atoms.userData, id);
        if (atom.type == "XMP_") {
            const QByteArray packet = m_bytes.mid(qsizetype(atom.payloadOffset()), qsizetype(atom.payloadSize()));
            // The packet can repeat values that are stored in other atoms, so all edits are
            // applied to it although its own item is unchanged. Returning the source bytes when
            // nothing differs lets rebuild() keep the user data box as it was.
            if (const std::optional<QByteArray> updated = updatedXmpPacket(packet, m_out.edits))
                return *updated == packet ? raw(atom) : box("XMP_", *updated);
            qCWarning(lcExport) << "an XMP packet that cannot be read is carried as it is";
        }
        return raw(atom);
    };
    return rebuild(udta, childBytes, appended);
}

// Movie-level meta boxes are handled first, then the user data, and what is still not taken at the
// end gets a box of its own. Without a moov box the edits and skipped items are returned with no
// boxes.
SplicedMetadata Splicer::result()
{
    const Box *moov = m_tree.root("moov");
    if (!moov)
        return m_out;
    bool first = true;
    for (const Box &c : moov->children)
        if (c.type == "meta")
            if (const QByteArray b = meta(c); !b.isEmpty())
                m_out.metas.append(b);
    for (const Box &c : moov->children) {
        if (c.type != "udta")
            continue;
        m_out.userData.append(userData(c, first));
        first = false;
    }
    if (first) {
        // No user data in the source: one for the new atoms.
        const QByteArray children = newUserData();
        if (!children.isEmpty())
            m_out.userData.append(box("udta", children));
    }
    QList<KeyedEntry> rest;
    for (const KeyedEntry &e : m_atoms.keyed)
        if (!m_taken.contains(e.identifier))
            rest.append(e);
    // Reached when the source had no keys list to extend. The qualified name is needed because the
    // member function of the same name hides the free one.
    if (!rest.isEmpty())
        m_out.metas.append(media::keyedMeta(rest));
    return m_out;
}

} // namespace

SplicedMetadata spliceMetadataBoxes(const QList<QByteArray> &sourceBoxes, const MetadataItemList &items)
{
    SplicedMetadata out = Splicer(sourceBoxes, items).result();
    for (const QString &s : out.skipped)
        qCWarning(lcExport) << "metadata item not written:" << s;
    return out;
}

// An empty result means that the box cannot be carried over. Otherwise the box comes back either
// unchanged or with its XMP text updated.
std::optional<QByteArray> carriedFileMeta(const QByteArray &metaBox, const MetadataItemList &edits)
{
    const MemoryByteSource source(metaBox);
    const BoxTree tree = BoxReader::read(source);
    const Box *meta = tree.root("meta");
    // Item locations point into the file; an ID3 tag there would keep the texts the save changes.
    if (!meta || meta->size != metaBox.size() || meta->child("iloc") || meta->child("ID32"))
        return std::nullopt;
    const Box *xml = meta->child("xml ");
    // The text is preceded by a four-byte version field, so a shorter payload holds nothing to
    // update.
    if (!xml || xml->payloadSize() < 4)
        return metaBox;
    const QByteArray payload = metaBox.mid(qsizetype(xml->payloadOffset()), qsizetype(xml->payloadSize()));
    QByteArray text = payload.mid(4);
    // Whether the text ended in a zero byte is remembered, so that the updated one is written the
    // same way and the parser does not see that byte.
    const bool terminated = text.endsWith('\0');
    if (terminated)
        text.chop(1);
    if (!text.contains("x:xmpmeta") && !text.contains("<?xpacket"))
        return metaBox; // some other XML
    const std::optional<QByteArray> updated = updatedXmpPacket(text, edits);
    // If the packet cannot be read or the edits do not touch it, the box is returned as it came.
    if (!updated || *updated == text)
        return metaBox;
    // The version field is put back in front of the new text. The sibling boxes around it are then
    // copied as they are, and box() writes a header that fits the new size.
    const QByteArray newXml = box("xml ", payload.left(4) + *updated + (terminated ? QByteArray(1, '\0') : QByteArray()));
    const qsizetype xmlAt = qsizetype(xml->offset), xmlEnd = qsizetype(xml->end());
    return box("meta", metaBox.mid(meta->headerSize, xmlAt - meta->headerSize) + newXml + metaBox.mid(xmlEnd));
}

} // namespace tagmoor::media
