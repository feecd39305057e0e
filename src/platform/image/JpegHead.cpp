#include "platform/image/JpegHead.h"

#include "platform/image/ContainerFacts.h"

#include <cstring>

namespace tagmoor::image {

namespace {

// The lengths here are explicit because the literals hold zero bytes, at which a constructor
// without a length would stop.
const QByteArray kStandInScan("\xFF\xDA\x00\x02\xFF\xD9", 6); // SOS without data, EOI
const QByteArray kXmpSignature("http://ns.adobe.com/xap/1.0/\0", 29);
const QByteArray kExtendedXmpSignature("http://ns.adobe.com/xmp/extension/\0", 35);
const QByteArray kExifSignature("Exif\0\0", 6);

bool bodyStartsWith(const QByteArray &bytes, qsizetype at, qsizetype size, const QByteArray &signature)
{
    // The size includes the two marker bytes and the two length bytes, so the body starts 4 bytes
    // in. Testing the size first keeps memcmp inside the segment.
    return size - 4 >= signature.size() && memcmp(bytes.constData() + at + 4, signature.constData(), std::size_t(signature.size())) == 0;
}

} // namespace

const QByteArray &jpegStandInScan()
{
    return kStandInScan;
}

std::optional<JpegHead> splitJpegHead(const QByteArray &bytes)
{
    JpegHead result;
    // Offset and size of each range to copy. Adjacent segments extend the last range: after SOI, a
    // segment at 2 of 18 bytes gives (0, 20). If XMP of 100 bytes follows at 20, the next segment
    // starts a new range at 120.
    QList<std::pair<qsizetype, qsizetype>> kept{{0, 2}}; // SOI
    const qsizetype scan = forEachJpegSegment(bytes, [&](quint8 marker, qsizetype at, qsizetype size) {
        if (marker == 0xE1 && bodyStartsWith(bytes, at, size, kXmpSignature)) {
            result.xmpSegments << bytes.mid(at, size);
            // Only the first main packet is exposed for parsing; later ones still go into
            // xmpSegments and are restored.
            if (result.xmpPacket.isEmpty())
                result.xmpPacket = bytes.mid(at + 4 + kXmpSignature.size(), size - 4 - kXmpSignature.size());
            return;
        }
        if (marker == 0xE1 && bodyStartsWith(bytes, at, size, kExtendedXmpSignature)) {
            result.xmpSegments << bytes.mid(at, size);
            return;
        }
        if (kept.last().first + kept.last().second == at)
            kept.last().second += size;
        else
            kept.append({at, size});
    });
    if (scan < 0)
        return std::nullopt;
    // Fill bytes between segments are left out: they are padding only.
    result.head.reserve(scan + kStandInScan.size());
    for (const auto &[at, size] : kept)
        result.head.append(bytes.constData() + at, size);
    result.head += kStandInScan;
    return result;
}

QByteArray joinJpegHead(const QByteArray &rewrittenHead, const QList<QByteArray> &xmpSegments)
{
    if (!rewrittenHead.endsWith(kStandInScan))
        return {};
    const qsizetype headSize = rewrittenHead.size() - kStandInScan.size();
    // Where the XMP goes back: after the Exif APP1, else after APP0, else after SOI.
    qsizetype insertAt = 2, afterApp0 = -1, afterExif = -1;
    const qsizetype scan = forEachJpegSegment(rewrittenHead, [&](quint8 marker, qsizetype at, qsizetype size) {
        // APP0 counts only when it comes before the Exif segment, and the first of each kind wins.
        if (marker == 0xE0 && afterApp0 < 0 && afterExif < 0)
            afterApp0 = at + size;
        if (marker == 0xE1 && afterExif < 0 && bodyStartsWith(rewrittenHead, at, size, kExifSignature))
            afterExif = at + size;
    });
    if (scan != headSize)
        return {};
    insertAt = afterExif > 0 ? afterExif : afterApp0 > 0 ? afterApp0 : insertAt;
    qsizetype xmpSize = 0;
    for (const QByteArray &segment : xmpSegments)
        xmpSize += segment.size();
    QByteArray joined;
    joined.reserve(headSize + xmpSize);
    joined.append(rewrittenHead.constData(), insertAt);
    for (const QByteArray &segment : xmpSegments)
        joined += segment;
    joined.append(rewrittenHead.constData() + insertAt, headSize - insertAt);
    return joined;
}

QString checkRewrittenJpegHead(const QByteArray &sourceHead, const QByteArray &newHead)
{
    auto codingSegments = [](const QByteArray &head, bool *ok) {
        QList<QByteArrayView> segments;
        const QByteArray bytes = head + kStandInScan;
        const qsizetype scan = forEachJpegSegment(bytes, [&](quint8 marker, qsizetype at, qsizetype size) {
            if (!((marker >= 0xE0 && marker <= 0xEF) || marker == 0xFE))
                segments << QByteArrayView(head).sliced(at, size);
        });
        *ok = scan == head.size();
        return segments;
    };
    bool sourceOk = false, newOk = false;
    const QList<QByteArrayView> before = codingSegments(sourceHead, &sourceOk);
    const QList<QByteArrayView> after = codingSegments(newHead, &newOk);
    if (!newOk)
        return QStringLiteral("the written JPEG's segments do not lead to its scans");
    // The lists compare in order as well as by content, so swapped tables are refused too.
    if (!sourceOk || before != after)
        return QStringLiteral("the written JPEG lost its frame or tables");
    return {};
}

} // namespace tagmoor::image
