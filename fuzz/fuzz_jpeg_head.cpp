// libFuzzer target: a JPEG head (the bytes before the first scan) from arbitrary
// bytes, edited in place (applyExifTextEdits) and rewritten whole from memory. An
// edit that succeeds must leave a head that leads to the scans, every segment but
// the Exif APP1 as it was, the edited tags reading back as written and the other
// tags of the edited IFDs unchanged. The checks read the TIFF structure themselves.

#include "platform/image/ContainerFacts.h"
#include "platform/image/ExifInPlace.h"
#include "platform/image/ImageDestination.h"
#include "platform/image/ImageProperties.h"
#include "platform/image/ImageSource.h"
#include "platform/image/ImageTypes.h"
#include "platform/image/JpegHead.h"

#include <QCoreApplication>
#include <QLoggingCategory>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <vector>

using namespace tagmoor::image;

namespace {

const QByteArray kExifSignature("Exif\0\0", 6);
const QByteArray kScan("\xFF\xDA\x00\x08\x01\x01\x00\x00\x3F\x00\x12\x34\x56\xFF\x00\x78\xFF\xD9", 18);

struct Segment {
    quint8 marker;
    QByteArray bytes;
};

// The segments of a head, or nullopt when they do not lead to the scan.
std::optional<std::vector<Segment>> segmentsOf(const QByteArray &head)
{
    std::vector<Segment> segments;
    const QByteArray bytes = head + jpegStandInScan();
    const qsizetype scan = forEachJpegSegment(bytes, [&](quint8 marker, qsizetype at, qsizetype size) {
        segments.push_back({marker, bytes.mid(at, size)});
    });
    if (scan != head.size())
        return std::nullopt;
    return segments;
}

// The editor's Exif segment: the first APP1 with the signature and a TIFF header.
bool isExifSegment(const Segment &s)
{
    return s.marker == 0xE1 && s.bytes.size() >= 4 + 6 + 8 && s.bytes.mid(4, 6) == kExifSignature;
}

struct Tag {
    quint16 type = 0;
    quint32 count = 0;
    QByteArray raw;   // the 12 stored bytes
    QByteArray value; // the value's bytes, empty when out of bounds
};
using Ifd = std::map<quint16, Tag>; // first entry of each tag

// An independent reader of a TIFF block, as a TIFF reader sees it: pointers are
// LONG or IFD values of count 1.
class TiffReader {
public:
    explicit TiffReader(const QByteArray &block) : m_b(block) {}

    bool header(quint32 &ifd0)
    {
        if (m_b.size() < 8 || !(m_b.startsWith("II*\0") || m_b.startsWith("MM\0*")))
            return false;
        m_little = m_b[0] == 'I';
        ifd0 = u32(4);
        return true;
    }
    std::optional<Ifd> ifd(quint32 offset) const
    {
        if (qint64(offset) + 2 > m_b.size())
            return std::nullopt;
        const quint16 count = u16(offset);
        if (qint64(offset) + 2 + 12 * qint64(count) + 4 > m_b.size())
            return std::nullopt;
        Ifd result;
        for (quint16 i = 0; i < count; ++i) {
            const qint64 at = qint64(offset) + 2 + 12 * qint64(i);
            const quint16 tag = u16(at);
            if (result.count(tag))
                continue;
            Tag t{u16(at + 2), u32(at + 4), m_b.mid(at, 12), {}};
            static const int sizes[] = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8, 4};
            const qint64 bytes = t.type < 14 ? sizes[t.type] * qint64(t.count) : -1;
            if (bytes >= 0 && bytes <= 4)
                t.value = m_b.mid(at + 8, bytes);
            else if (bytes > 4 && qint64(u32(at + 8)) + bytes <= m_b.size())
                t.value = m_b.mid(u32(at + 8), bytes);
            result[tag] = t;
        }
        return result;
    }
    // The IFD a pointer tag of ifd0 names, 0 when there is none.
    quint32 pointer(const Ifd &ifd0, quint16 tag) const
    {
        const auto it = ifd0.find(tag);
        if (it == ifd0.end() || (it->second.type != 4 && it->second.type != 13) || it->second.count != 1)
            return 0;
        return u32raw(it->second.raw, 8);
    }

private:
    quint16 u16(qint64 at) const { return u16raw(m_b, at); }
    quint32 u32(qint64 at) const { return u32raw(m_b, at); }
    quint16 u16raw(const QByteArray &b, qint64 at) const
    {
        const quint16 x = quint8(b[at]), y = quint8(b[at + 1]);
        return m_little ? quint16(x | y << 8) : quint16(x << 8 | y);
    }
    quint32 u32raw(const QByteArray &b, qint64 at) const
    {
        const quint32 hi = u16raw(b, at), lo = u16raw(b, at + 2);
        return m_little ? (hi | lo << 16) : (hi << 16 | lo);
    }

    const QByteArray &m_b;
    bool m_little = true;
};

// IFD0, the Exif IFD and the GPS IFD of an Exif segment (an IFD missing or out of
// bounds stays empty), or nullopt without a TIFF header or a readable IFD0.
std::optional<std::array<std::optional<Ifd>, 3>> ifdsOf(const QByteArray &segment)
{
    const QByteArray block = segment.mid(4 + 6);
    TiffReader reader(block);
    quint32 offset = 0;
    if (!reader.header(offset))
        return std::nullopt;
    std::array<std::optional<Ifd>, 3> ifds;
    ifds[0] = reader.ifd(offset);
    if (!ifds[0])
        return std::nullopt;
    const quint16 pointers[3] = {0, 0x8769, 0x8825};
    for (int k = 1; k < 3; ++k)
        if (const quint32 at = reader.pointer(*ifds[0], pointers[k]))
            ifds[k] = reader.ifd(at);
    return ifds;
}

void check(bool ok, int line = __builtin_LINE())
{
    if (!ok)
        fprintf(stderr, "check failed at line %d\n", line), __builtin_trap();
}

void checkEdit(const QByteArray &head, const std::vector<ExifTextEdit> &edits)
{
    QByteArray edited = head;
    if (!applyExifTextEdits(edited, edits)) {
        check(edited == head);
        return;
    }
    const auto before = segmentsOf(head);
    if (!before)
        return; // no JPEG head to begin with: only memory safety is asked for
    const auto after = segmentsOf(edited);
    check(after.has_value());
    check(checkRewrittenJpegHead(head, edited).isEmpty());

    // Every segment but the (possibly new) Exif APP1 unchanged and in order.
    auto withoutExif = [](const std::vector<Segment> &segments, QByteArray *exif) {
        std::vector<QByteArray> rest;
        for (const Segment &s : segments) {
            if (exif->isNull() && isExifSegment(s))
                *exif = s.bytes;
            else
                rest.push_back(s.bytes);
        }
        return rest;
    };
    QByteArray oldExif, newExif;
    const std::vector<QByteArray> oldRest = withoutExif(*before, &oldExif);
    const std::vector<QByteArray> newRest = withoutExif(*after, &newExif);
    check(oldRest == newRest && !newExif.isNull());

    // The edited tags read back; the others of their IFDs are as stored.
    const auto newIfds = ifdsOf(newExif);
    check(newIfds.has_value());
    std::map<std::pair<int, quint16>, QByteArray> wanted;
    for (const ExifTextEdit &e : edits)
        wanted[{e.ifd, e.tag}] = e.stored;
    for (const auto &[key, stored] : wanted) {
        const std::optional<Ifd> &ifd = (*newIfds)[std::size_t(key.first)];
        check(ifd.has_value());
        const auto it = ifd->find(key.second);
        check(it != ifd->end() && it->second.type == 2 && it->second.count == quint32(stored.size()) && it->second.value == stored);
    }
    const auto oldIfds = oldExif.isNull() ? std::nullopt : ifdsOf(oldExif);
    if (!oldIfds)
        return;
    for (int k = 0; k < 3; ++k) {
        if (!(*oldIfds)[std::size_t(k)] || !(*newIfds)[std::size_t(k)])
            continue;
        for (const auto &[tag, old] : *(*oldIfds)[std::size_t(k)]) {
            if (wanted.count({k, tag}) || (k == 0 && (tag == 0x8769 || tag == 0x8825)))
                continue;
            const auto it = (*newIfds)[std::size_t(k)]->find(tag);
            check(it != (*newIfds)[std::size_t(k)]->end() && it->second.raw == old.raw);
            check(old.value.isEmpty() || it->second.value == old.value);
        }
    }
}

PropertyDictionary group(const QString &name, const QString &key, const QString &value)
{
    PropertyDictionary g;
    g[key] = value;
    PropertyDictionary changes;
    changes[name] = g;
    return changes;
}

// The whole rewrite from memory: the scans come through unchanged.
void checkRewrite(const QByteArray &head, const PropertyDictionary &changes)
{
    const QByteArray bytes = head + kScan;
    const auto source = ImageSource::createWithData(bytes);
    if (!source || source->type() != ImageType::Jpeg || source->jpegScanOffset() != head.size())
        return;
    auto destination = ImageDestination::createWithData(source->type(), source->count());
    check(destination != nullptr);
    destination->addImageFromSource(*source, 0, changes);
    const bool ok = destination->finalize();
    const QByteArray &written = destination->data();
    if (!ok) {
        check(written == bytes); // a failed rewrite keeps the source's bytes
        return;
    }
    check(written.endsWith(kScan));
    const QByteArray newHead = written.left(written.size() - kScan.size());
    check(checkRewrittenJpegHead(head, newHead).isEmpty());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    QLoggingCategory::setFilterRules(QStringLiteral("tagmoor.*=false"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > (1u << 17))
        return 0;
    const QByteArray head(reinterpret_cast<const char *>(data), qsizetype(size));

    const ExifTextEdit date{1, 0x9003, QByteArray("2019:05:04 10:00:00\0", 20)};
    const ExifTextEdit make{0, 0x010F, QByteArray("A camera maker with a much longer name\0", 39)};
    const ExifTextEdit lens{1, 0xA434, QByteArray("New lens\0", 9)};
    const ExifTextEdit latitudeRef{2, 0x0001, QByteArray("S\0", 2)};
    const ExifTextEdit shortArtist{0, 0x013B, QByteArray("Al\0", 3)};
    for (const std::vector<ExifTextEdit> &edits :
         {std::vector<ExifTextEdit>{date}, {make}, {lens}, {latitudeRef}, {date, make, lens, latitudeRef, shortArtist}})
        checkEdit(head, edits);

    checkRewrite(head, group(kCGImagePropertyExifDictionary, kCGImagePropertyExifDateTimeOriginal, "2019:05:04 10:00:00"));
    checkRewrite(head, group(kCGImagePropertyTIFFDictionary, kCGImagePropertyTIFFMake, "A camera maker with a much longer name"));
    return 0;
}
