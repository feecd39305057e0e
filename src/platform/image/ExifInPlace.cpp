#include "platform/image/ExifInPlace.h"

#include "platform/image/ContainerFacts.h"
#include "platform/image/ImageProperties.h"
#include "platform/image/PropertyMapping.h"

#include <exiv2/exiv2.hpp>

#include <algorithm>
#include <cstring>
#include <iterator>

namespace tagmoor::image {

namespace {

constexpr quint16 kExifIfdPointer = 0x8769;
constexpr quint16 kGpsIfdPointer = 0x8825;
constexpr quint16 kAsciiType = 2;
constexpr quint16 kLongType = 4;
constexpr quint16 kIfdType = 13;
constexpr int kTypeSizes[] = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8, 4}; // bytes per value of each type

int ifdOfGroup(const std::string &exiv2Group)
{
    if (exiv2Group == "Image")
        return 0;
    if (exiv2Group == "Photo")
        return 1;
    if (exiv2Group == "GPSInfo")
        return 2;
    return -1;
}

// A TIFF structure inside a buffer, every read bounds-checked.
class TiffView {
public:
    TiffView(const char *data, qint64 size) : m_data(reinterpret_cast<const quint8 *>(data)), m_size(size) {}

    bool readHeader(quint32 &ifd0)
    {
        if (m_size < 8)
            return false;
        if (m_data[0] == 'I' && m_data[1] == 'I')
            m_little = true;
        else if (m_data[0] == 'M' && m_data[1] == 'M')
            m_little = false;
        else
            return false;
        return u16(2) == 42 && (ifd0 = u32(4), true);
    }
    // The offset of the entry of tag in the IFD at ifd, or -1.
    qint64 findEntry(quint32 ifd, quint16 tag) const
    {
        if (qint64(ifd) + 2 > m_size)
            return -1;
        const quint16 count = u16(ifd);
        if (qint64(ifd) + 2 + 12 * qint64(count) > m_size)
            return -1;
        for (quint16 i = 0; i < count; ++i) {
            const qint64 entry = qint64(ifd) + 2 + 12 * qint64(i);
            if (u16(entry) == tag)
                return entry;
        }
        return -1;
    }
    quint16 u16(qint64 at) const
    {
        return m_little ? quint16(m_data[at] | m_data[at + 1] << 8) : quint16(m_data[at] << 8 | m_data[at + 1]);
    }
    quint32 u32(qint64 at) const
    {
        const quint32 a = m_data[at], b = m_data[at + 1], c = m_data[at + 2], d = m_data[at + 3];
        return m_little ? (a | b << 8 | c << 16 | d << 24) : (a << 24 | b << 16 | c << 8 | d);
    }
    qint64 size() const { return m_size; }

private:
    const quint8 *m_data;
    qint64 m_size;
    bool m_little = true;
};

} // namespace

std::optional<std::vector<ExifTextEdit>> exifTextEdits(const PropertyDictionary &changes)
{
    std::vector<ExifTextEdit> edits;
    for (const auto &[groupKey, groupValue] : changes) {
        const bool exifGroup = groupKey == kCGImagePropertyTIFFDictionary || groupKey == kCGImagePropertyExifDictionary
            || groupKey == kCGImagePropertyGPSDictionary;
        if (!exifGroup || !groupValue.isDictionary())
            return std::nullopt;
        for (const auto &[name, value] : groupValue.dictionary()) {
            if (!value.isText())
                return std::nullopt;
            const QByteArray text = value.text().toUtf8();
            if (text.isEmpty() || text.contains('\0'))
                return std::nullopt;
            const auto key = exiv2KeyFor(groupKey, name);
            if (!key)
                return std::nullopt;
            try {
                const Exiv2::ExifKey exifKey(*key);
                const int ifd = ifdOfGroup(exifKey.groupName());
                if (ifd < 0 || exifKey.defaultTypeId() != Exiv2::asciiString)
                    return std::nullopt;
                edits.push_back({ifd, exifKey.tag(), text + '\0'});
            } catch (...) {
                return std::nullopt;
            }
        }
    }
    return edits;
}

namespace {

struct Entry {
    quint16 tag = 0;
    QByteArray raw;      // the 12 stored bytes, as they are
    QByteArray newValue; // a text to store instead (non-empty: entry rebuilt)
};

class TiffBuilder {
public:
    TiffBuilder(QByteArray &block, bool little) : m_block(block), m_little(little) {}
    void put16(qint64 at, quint16 v)
    {
        const char b[2] = {char(m_little ? v : v >> 8), char(m_little ? v >> 8 : v)};
        memcpy(m_block.data() + at, b, 2);
    }
    void put32(qint64 at, quint32 v)
    {
        for (int i = 0; i < 4; ++i)
            m_block[at + i] = char(m_little ? v >> (8 * i) : v >> (8 * (3 - i)));
    }
    void align()
    {
        if (m_block.size() % 2)
            m_block.append('\0');
    }
    // Appends an IFD of entries (and the values of rebuilt ones) and returns its offset.
    quint32 appendIfd(const std::vector<Entry> &entries, quint32 next)
    {
        align();
        const qint64 at = m_block.size();
        m_block.append(QByteArray(2 + 12 * qsizetype(entries.size()) + 4, '\0'));
        put16(at, quint16(entries.size()));
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const qint64 entry = at + 2 + 12 * qint64(i);
            const Entry &e = entries[i];
            if (e.newValue.isEmpty()) {
                memcpy(m_block.data() + entry, e.raw.constData(), 12);
                continue;
            }
            put16(entry, e.tag);
            put16(entry + 2, kAsciiType);
            put32(entry + 4, quint32(e.newValue.size()));
            if (e.newValue.size() <= 4) {
                memcpy(m_block.data() + entry + 8, e.newValue.constData(), std::size_t(e.newValue.size()));
            } else {
                align();
                put32(entry + 8, quint32(m_block.size()));
                m_block.append(e.newValue);
            }
        }
        put32(at + 2 + 12 * qint64(entries.size()), next);
        return quint32(at);
    }

private:
    QByteArray &m_block;
    bool m_little;
};

// The entries of the IFD at offset (none for offset 0); false when out of bounds.
bool readEntries(const TiffView &reader, const QByteArray &block, quint32 offset, std::vector<Entry> &entries, quint32 &next)
{
    entries.clear();
    next = 0;
    if (offset == 0)
        return true;
    if (qint64(offset) + 2 > reader.size())
        return false;
    const quint16 count = reader.u16(offset);
    if (qint64(offset) + 2 + 12 * qint64(count) + 4 > reader.size())
        return false;
    for (quint16 i = 0; i < count; ++i) {
        const qint64 at = qint64(offset) + 2 + 12 * qint64(i);
        entries.push_back({reader.u16(at), block.mid(at, 12), {}});
    }
    next = reader.u32(offset + 2 + 12 * qint64(count));
    return true;
}

// Replaces the entry of entry's tag, or inserts it in tag order.
void setEntry(std::vector<Entry> &entries, const Entry &entry)
{
    for (Entry &e : entries) {
        if (e.tag == entry.tag) {
            e = entry;
            return;
        }
    }
    auto it = entries.begin();
    while (it != entries.end() && it->tag < entry.tag)
        ++it;
    entries.insert(it, entry);
}

// Whether the entry at entry holds an IFD offset as readers take one: one LONG or IFD.
bool isIfdPointer(const TiffView &reader, qint64 entry)
{
    const quint16 type = reader.u16(entry + 2);
    return (type == kLongType || type == kIfdType) && reader.u32(entry + 4) == 1;
}

// The byte ranges of the header, of the tables of the IFDs at offsets (0: none) and
// of their values out of line. Hostile (or careless) writers let them share bytes.
std::vector<std::pair<qint64, qint64>> structureRanges(const TiffView &reader, std::initializer_list<quint32> offsets)
{
    std::vector<std::pair<qint64, qint64>> ranges{{0, 8}};
    for (const quint32 ifd : offsets) {
        if (ifd == 0 || qint64(ifd) + 2 > reader.size())
            continue;
        const quint16 count = reader.u16(ifd);
        const qint64 end = qint64(ifd) + 2 + 12 * qint64(count) + 4;
        if (end > reader.size())
            continue;
        ranges.push_back({ifd, end});
        for (quint16 i = 0; i < count; ++i) {
            const qint64 entry = qint64(ifd) + 2 + 12 * qint64(i);
            const quint16 type = reader.u16(entry + 2);
            if (type >= std::size(kTypeSizes))
                continue;
            const qint64 bytes = kTypeSizes[type] * qint64(reader.u32(entry + 4));
            const qint64 at = reader.u32(entry + 8);
            if (bytes > 4 && at < reader.size())
                ranges.push_back({at, std::min(at + bytes, reader.size())});
        }
    }
    return ranges;
}

// Whether writing size bytes at from changes one range only (the one written): else
// another tag or table would read the change.
bool writesOneRange(const std::vector<std::pair<qint64, qint64>> &ranges, qint64 from, qint64 size)
{
    const auto touched = std::count_if(ranges.begin(), ranges.end(), [&](const std::pair<qint64, qint64> &r) {
        return r.first < from + size && from < r.second;
    });
    return touched == 1;
}

// Where a new Exif segment goes: after SOI and a JFIF APP0 that follows it.
qsizetype newExifSegmentPlace(const QByteArray &head)
{
    if (head.size() >= 4 + 5 && quint8(head[2]) == 0xFF && quint8(head[3]) == 0xE0) {
        const qsizetype length = (qsizetype(quint8(head[4])) << 8) | quint8(head[5]);
        if (length >= 2 && 4 + length <= head.size())
            return 2 + 2 + length;
    }
    return 2;
}

} // namespace

bool applyExifTextEdits(QByteArray &head, const std::vector<ExifTextEdit> &edits)
{
    static const QByteArray exifSignature("Exif\0\0", 6);
    qsizetype segment = -1, segmentSize = 0;
    forEachJpegSegment(head, [&](quint8 marker, qsizetype at, qsizetype size) {
        if (segment < 0 && marker == 0xE1 && size >= 4 + 6 + 8 && head.mid(at + 4, 6) == exifSignature) {
            segment = at;
            segmentSize = size;
        }
    });
    // Without Exif, a new little-endian one with an empty IFD0 is extended.
    QByteArray block = segment < 0 ? QByteArray("II*\0\x08\0\0\0\0\0\0\0\0\0", 14)
                                   : head.mid(segment + 4 + 6, segmentSize - 4 - 6);
    TiffView reader(block.constData(), block.size());
    quint32 ifds[3] = {0, 0, 0};
    if (!reader.readHeader(ifds[0]) || ifds[0] < 8)
        return false;
    const bool little = block[0] == 'I';
    std::vector<Entry> entries[3];
    quint32 next[3] = {0, 0, 0};
    if (!readEntries(reader, block, ifds[0], entries[0], next[0]))
        return false;
    const quint16 pointers[3] = {0, kExifIfdPointer, kGpsIfdPointer};
    qint64 pointerEntry[3] = {-1, -1, -1};
    for (int k = 1; k < 3; ++k) {
        pointerEntry[k] = reader.findEntry(ifds[0], pointers[k]);
        if (pointerEntry[k] >= 0 && !isIfdPointer(reader, pointerEntry[k]))
            return false;
        ifds[k] = pointerEntry[k] < 0 ? 0 : reader.u32(pointerEntry[k] + 8);
        if (!readEntries(reader, block, ifds[k], entries[k], next[k]))
            return false;
    }
    const auto ranges = structureRanges(reader, {ifds[0], ifds[1], ifds[2], next[0]});

    // Same-length texts are written over the old ones; the others rebuild their IFD.
    QByteArray patched = block;
    bool rebuild[3] = {false, false, false};
    for (const ExifTextEdit &edit : edits) {
        // A new GPS IFD needs its version tag: the Exiv2 rewrite adds it.
        if (edit.ifd < 0 || edit.ifd > 2 || edit.stored.isEmpty() || (edit.ifd == 2 && !ifds[2]))
            return false;
        const qint64 entry = ifds[edit.ifd] ? reader.findEntry(ifds[edit.ifd], edit.tag) : -1;
        if (entry >= 0 && reader.u16(entry + 2) != kAsciiType)
            return false;
        if (entry >= 0 && qint64(reader.u32(entry + 4)) == edit.stored.size()) {
            const qint64 at = edit.stored.size() <= 4 ? entry + 8 : qint64(reader.u32(entry + 8));
            if (at < 8 || at + edit.stored.size() > reader.size())
                return false;
            if (!writesOneRange(ranges, at, edit.stored.size())) {
                setEntry(entries[edit.ifd], Entry{edit.tag, {}, edit.stored});
                rebuild[edit.ifd] = true; // the text goes into a copy of the IFD
                continue;
            }
            memcpy(patched.data() + at, edit.stored.constData(), std::size_t(edit.stored.size()));
            setEntry(entries[edit.ifd], Entry{edit.tag, {}, edit.stored}); // for a rebuild all the same
            continue;
        }
        setEntry(entries[edit.ifd], Entry{edit.tag, {}, edit.stored});
        rebuild[edit.ifd] = true;
    }
    // Rebuilt IFDs go after everything stored: no offset in the block moves.
    TiffBuilder builder(patched, little);
    for (int k = 1; k < 3; ++k) {
        if (!rebuild[k])
            continue;
        const quint32 offset = builder.appendIfd(entries[k], next[k]);
        // The pointer in IFD0 (a LONG) follows: in place, or in IFD0 rebuilt for it.
        QByteArray raw(12, '\0');
        TiffBuilder rawBuilder(raw, little);
        rawBuilder.put16(0, pointers[k]);
        rawBuilder.put16(2, 4);
        rawBuilder.put32(4, 1);
        rawBuilder.put32(8, offset);
        setEntry(entries[0], Entry{pointers[k], raw, {}});
        if (pointerEntry[k] >= 0 && writesOneRange(ranges, pointerEntry[k] + 8, 4))
            builder.put32(pointerEntry[k] + 8, offset);
        else
            rebuild[0] = true;
    }
    if (rebuild[0] && !writesOneRange(ranges, 4, 4))
        return false;
    if (rebuild[0])
        builder.put32(4, builder.appendIfd(entries[0], next[0]));
    if (4 + 6 + patched.size() > 0xFFFF + 2)
        return false; // the segment would be too long
    QByteArray newSegment("\xFF\xE1\0\0Exif\0\0", 10);
    const qsizetype length = 2 + 6 + patched.size();
    newSegment[2] = char(length >> 8);
    newSegment[3] = char(length & 0xFF);
    newSegment += patched;
    if (segment < 0)
        head.insert(newExifSegmentPlace(head), newSegment);
    else
        head.replace(segment, segmentSize, newSegment);
    return true;
}

} // namespace tagmoor::image
