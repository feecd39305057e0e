/*
 * Converts records to a property list of named entries and reads such a list back. On the way out,
 * each audio or video record becomes an entry of text and data fields, the document collects
 * entries by file name without extension, and libplist turns them into XML. On the way in, size
 * and depth are limited and only usable names and values are kept. Text and data stay distinct
 * types throughout, which decides the node written and what a text lookup can find.
 */
#include "writers/MetadataPlist.h"

#include "platform/NativeFile.h"
#include "writers/SafeFileOps.h"

#include "model/FileTypes.h"
#include "platform/Log.h"
#include "platform/PropertyList.h"
#include "writers/ArtworkEncoding.h"
#include "writers/LocationText.h"

#include <QFile>
#include <QSaveFile>

#include <plist/plist.h>

#include <algorithm>

#include <memory>

namespace tagmoor::writers {

namespace {

// The ll suffix makes the product 64-bit. The same limit, 268435456 bytes, applies to the file
// before it is read and to the parser.
constexpr qint64 kMaxPlistBytes = 256ll * 1024 * 1024;

// plist_free releases a node with everything below it, so only the root of a tree needs this
// owner.
struct PlistDeleter {
    void operator()(void *node) const { plist_free(static_cast<plist_t>(node)); }
};
using PlistPtr = std::unique_ptr<void, PlistDeleter>;

// Null and empty differ here: a null text gives no key, while an empty one is written as an empty
// string.
void addText(MetadataEntry &entry, const char *key, const QString &value)
{
    if (!value.isNull())
        entry.fields.append({QString::fromLatin1(key), value});
}

// A magnitude of 0 counts as not recorded and leaves the key out.
void addCoordinate(MetadataEntry &entry, const char *key, const QString &sign, double magnitude)
{
    if (magnitude != 0)
        entry.fields.append({QString::fromLatin1(key), signedDecimalText(sign, magnitude)});
}

MetadataEntry videoEntry(const IKImageItem &r)
{
    MetadataEntry e;
    addText(e, "Created Date", r.fileCreateDateStr());
    addText(e, "Camera Date", r.shootDateStr());
    addText(e, "Title", r.fileTitle());
    addText(e, "Artist", r.fileArist());
    addText(e, "Publisher", r.filePublisher());
    addText(e, "Director", r.fileDirector());
    addText(e, "Copyright", r.fileCopyright());
    addText(e, "Keywords", r.fileKeyWords());
    addText(e, "Producer", r.fileproducer());
    addText(e, "Actors", r.fileActor());
    addText(e, "Description", r.fileDescription());
    // Stored as a QByteArray, which is what makes toPlistXml write a data node instead of a
    // string.
    if (!r.fileImage().isNull()) {
        const QByteArray tiff = tiffData(r.fileImage());
        if (!tiff.isEmpty())
            e.fields.append({QStringLiteral("Artwork Data"), tiff});
    }
    addCoordinate(e, "Altitude", r.AtitudeFormat(), r.fileAtitude());
    addCoordinate(e, "Latitude", r.latitudeFormat(), r.filelatitude());
    addCoordinate(e, "Longitude", r.longtitudeFormat(), r.filelongtitude());
    return e;
}

// The keys are not the same as for video: shootDateStr goes under "Record Date" here and under
// "Camera Date" there.
MetadataEntry audioEntry(const IKImageItem &r)
{
    MetadataEntry e;
    addText(e, "Created Date", r.fileCreateDateStr());
    addText(e, "Record Date", r.shootDateStr());
    addText(e, "Title", r.fileTitle());
    addText(e, "Subtitle", r.fileSubTitle());
    addText(e, "Artist", r.fileArist());
    addText(e, "Album", r.fileAblumName());
    addText(e, "Release Year", r.fileReleasedYear());
    addText(e, "Copyright", r.fileCopyright());
    addText(e, "Keywords", r.fileKeyWords());
    addText(e, "Publisher", r.filePublisher());
    addText(e, "Track Number", r.fileAlbumArist());
    addText(e, "Composer", r.fileComposer());
    addText(e, "Band", r.fileBand());
    addText(e, "Comments", r.fileComments());
    addText(e, "Lyrics", r.fileLyricist());
    return e;
}

// Whether c can stand in XML text as it is (and comes back the same).
bool xmlSafe(char16_t c)
{
    // Judges single UTF-16 units, so surrogates pass; usableKey checks their pairing separately. A
    // carriage return is refused because XML parsers turn a raw one into a line feed.
    return (c >= 0x20 || c == u'\t' || c == u'\n') && c != 0xFFFE && c != 0xFFFF;
}

// A key with a NUL, another control character or a broken surrogate names no
// file and no field, and would not come back the same from our XML.
bool usableKey(const QString &key)
{
    return key.isValidUtf16() && std::all_of(key.cbegin(), key.cend(), [](QChar c) { return xmlSafe(c.unicode()); });
}

// Text for XML output: characters XML cannot hold become replacement characters.
QByteArray xmlText(const QString &text)
{
    // Replacing NUL also matters because the result is passed on as a C string, which would
    // otherwise end there: "a", NUL, "b" keeps its "b".
    QString out = text;
    for (QChar &c : out)
        if (!xmlSafe(c.unicode()) && c != u'\r')
            c = QChar::ReplacementCharacter;
    return out.toUtf8();
}

// Numbers come back as their text, so MetadataEntry::text finds them like strings. An empty string
// stays a present value, and kinds such as dictionaries and arrays are dropped.
std::optional<QVariant> valueOf(const PlistNode &node)
{
    switch (node.kind) {
    case PlistNode::Kind::String: return QVariant(node.text.isNull() ? QString(QLatin1String("")) : node.text);
    case PlistNode::Kind::Data: return QVariant(node.data);
    case PlistNode::Kind::Integer:
    case PlistNode::Kind::Real: return QVariant(node.text);
    default: return std::nullopt;
    }
}

MetadataEntry entryOf(const PlistNode &dict)
{
    MetadataEntry entry;
    for (qsizetype i = 0; i < dict.children.size(); ++i)
        if (usableKey(dict.keys.at(i)))
            if (const auto v = valueOf(dict.children.at(i)))
                entry.fields.append({dict.keys.at(i), *v});
    return entry;
}

} // namespace

bool MetadataEntry::has(const QString &key) const
{
    for (const auto &field : fields)
        if (field.first == key)
            return true;
    return false;
}

// A data field under the key is passed over, so has can be true where this gives nullopt.
std::optional<QString> MetadataEntry::text(const QString &key) const
{
    for (const auto &field : fields)
        if (field.first == key && field.second.typeId() == QMetaType::QString)
            return field.second.toString();
    return std::nullopt;
}

void MetadataDocument::set(const QString &name, const MetadataEntry &entry)
{
    // The index is only a hint. Position and name are checked again because entries can be reached
    // and changed from outside; a stale position leads to an append, not to overwriting another
    // entry. A replaced entry keeps its place in the order.
    if (const auto it = m_index.constFind(name); it != m_index.cend() && *it < entries.size() && entries.at(*it).first == name) {
        entries[*it].second = entry;
        return;
    }
    m_index.insert(name, entries.size());
    entries.append({name, entry});
}

// The pointer is good only until entries is next changed, since an append may move the elements.
const MetadataEntry *MetadataDocument::find(const QString &name) const
{
    if (const auto it = m_index.constFind(name); it != m_index.cend() && *it < entries.size() && entries.at(*it).first == name)
        return &entries.at(*it).second;
    return nullptr;
}

QString entryName(const QString &fileName)
{
    const QString ext = pathExtension(fileName);
    // The extra 1 is the dot: "clip.mov" has 8 characters, less 3 and 1, which leaves "clip".
    return ext.isEmpty() ? fileName : fileName.left(fileName.size() - ext.size() - 1);
}

std::optional<MetadataEntry> entryForRecord(const IKImageItem &record)
{
    MetadataEntry entry;
    switch (mediaKindOfPath(record.filePath())) {
    case MediaKind::Audio: entry = audioEntry(record); break;
    case MediaKind::Video: entry = videoEntry(record); break;
    case MediaKind::Other: return std::nullopt;
    }
    if (entry.fields.isEmpty())
        return std::nullopt;
    return entry;
}

MetadataDocument documentForRecords(const QList<IKImageItemPtr> &records)
{
    MetadataDocument document;
    // Records whose names differ only in extension share an entry: with a.mp3 followed by a.mov,
    // the entry "a" holds the values of a.mov.
    for (const IKImageItemPtr &record : records)
        if (record)
            if (const auto entry = entryForRecord(*record))
                document.set(entryName(record->fileName()), *entry);
    return document;
}

QByteArray toPlistXml(const MetadataDocument &document)
{
    PlistPtr root(plist_new_dict());
    for (const auto &[name, entry] : document.entries) {
        // plist_dict_set_item hands the node to its parent, so neither dict nor node is freed
        // here; root releases the whole tree.
        plist_t dict = plist_new_dict();
        for (const auto &[key, value] : entry.fields) {
            plist_t node = nullptr;
            if (value.typeId() == QMetaType::QByteArray) {
                const QByteArray bytes = value.toByteArray();
                node = plist_new_data(bytes.constData(), uint64_t(bytes.size()));
            } else {
                node = plist_new_string(xmlText(value.toString()).constData());
            }
            plist_dict_set_item(dict, xmlText(key).constData(), node);
        }
        plist_dict_set_item(static_cast<plist_t>(root.get()), xmlText(name).constData(), dict);
    }
    char *xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(static_cast<plist_t>(root.get()), &xml, &length);
    // The bytes are copied, so libplist's buffer can be released straight after.
    QByteArray out(xml, qsizetype(length));
    plist_to_xml_free(xml);
    return out;
}

std::optional<MetadataDocument> fromPlistBytes(const QByteArray &bytes)
{
    PlistLimits limits;
    limits.maxBytes = kMaxPlistBytes;
    limits.maxDepth = 8; // root, entries, fields; a little room for values we skip
    QString error;
    const std::optional<PlistNode> root = parsePropertyList(bytes, &error, limits);
    if (!root) {
        qCWarning(lcWriter) << "unreadable property list:" << error;
        return std::nullopt;
    }
    if (root->kind != PlistNode::Kind::Dict)
        return std::nullopt;
    MetadataDocument document;
    // Unsuitable children are skipped one by one and the rest still load. An empty dictionary
    // therefore gives an empty document, not nullopt.
    for (qsizetype i = 0; i < root->children.size(); ++i)
        if (root->children.at(i).kind == PlistNode::Kind::Dict && usableKey(root->keys.at(i)))
            document.set(root->keys.at(i), entryOf(root->children.at(i)));
    return document;
}

bool writeMetadataPlist(const QString &path, const MetadataDocument &document)
{
    // A new file renamed into place: a link planted at the path is replaced, not followed.
    QString error;
    if (!writeNewFile(path, toPlistXml(document), &error)) {
        qCWarning(lcWriter) << "cannot write" << path << error;
        return false;
    }
    return true;
}

std::optional<MetadataDocument> readMetadataPlist(const QString &path)
{
    QFile file;
    // The size is tested before readAll, so an oversized file is never loaded into memory.
    if (!openFile(file, path, QIODevice::ReadOnly) || file.size() > kMaxPlistBytes)
        return std::nullopt;
    return fromPlistBytes(file.readAll());
}

} // namespace tagmoor::writers
