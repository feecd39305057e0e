#include "platform/image/JpegHead.h"

#include "platform/image/ContainerFacts.h"

#include <cstring>

namespace tagmoor::image {

namespace {

const QByteArray kStandInScan("\xFF\xDA\x00\x02\xFF\xD9", 6); // SOS without data, EOI
const QByteArray kXmpSignature("http://ns.adobe.com/xap/1.0/\0", 29);
const QByteArray kExtendedXmpSignature("http://ns.adobe.com/xmp/extension/\0", 35);
const QByteArray kExifSignature("Exif\0\0", 6);

bool bodyStartsWith(const QByteArray &bytes, qsizetype at, qsizetype size, const QByteArray &signature)
{
    return size - 4 >= signature.size() && memcmp(bytes.constData() + at + 4, signature.constData(), std::size_t(signature.size())) == 0;
}

} // namespace

std::optional<JpegHead> splitJpegHead(const QByteArray &bytes)
{
    JpegHead result;
    QList<std::pair<qsizetype, qsizetype>> kept{{0, 2}}; // SOI
    const qsizetype scan = forEachJpegSegment(bytes, [&](quint8 marker, qsizetype at, qsizetype size) {
        if (marker == 0xE1 && bodyStartsWith(bytes, at, size, kXmpSignature)) {
            result.xmpSegments << bytes.mid(at, size);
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

QByteArray joinJpegHead(const QByteArray &rewrittenHead, const QByteArray &original, const QList<QByteArray> &xmpSegments)
{
    const qsizetype scan = forEachJpegSegment(original, [](quint8, qsizetype, qsizetype) {});
    if (scan < 0 || !rewrittenHead.endsWith(kStandInScan))
        return {};
    const qsizetype headSize = rewrittenHead.size() - kStandInScan.size();
    // Where the XMP goes back: after the Exif APP1, else after APP0, else after SOI.
    qsizetype insertAt = 2, afterApp0 = -1, afterExif = -1;
    forEachJpegSegment(rewrittenHead, [&](quint8 marker, qsizetype at, qsizetype size) {
        if (marker == 0xE0 && afterApp0 < 0 && afterExif < 0)
            afterApp0 = at + size;
        if (marker == 0xE1 && afterExif < 0 && bodyStartsWith(rewrittenHead, at, size, kExifSignature))
            afterExif = at + size;
    });
    insertAt = afterExif > 0 ? afterExif : afterApp0 > 0 ? afterApp0 : insertAt;
    qsizetype xmpSize = 0;
    for (const QByteArray &segment : xmpSegments)
        xmpSize += segment.size();
    QByteArray joined;
    joined.reserve(headSize + xmpSize + original.size() - scan);
    joined.append(rewrittenHead.constData(), insertAt);
    for (const QByteArray &segment : xmpSegments)
        joined += segment;
    joined.append(rewrittenHead.constData() + insertAt, headSize - insertAt);
    joined.append(original.constData() + scan, original.size() - scan);
    return joined;
}

} // namespace tagmoor::image
