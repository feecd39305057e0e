/*
 * Parses JPEG, PNG, GIF and TIFF structures directly from a byte array that holds the file. The
 * JPEG functions build on one segment walk: readJpegFacts collects the frame and JFIF fields
 * through its callback, and jpegScanView cuts the array at the scan offset it found. The PNG and
 * GIF readers demand a valid start, then hop from chunk to chunk or block to block; damage further
 * on ends the walk and keeps the facts gathered so far. The TIFF counter follows the chain of IFD
 * offsets in the byte order the header declares.
 */
#include "platform/image/ContainerFacts.h"

#include <QSet>
#include <QtEndian>

namespace tagmoor::image {

namespace {

// Does no bounds check: the caller must know that two bytes exist at this offset.
quint16 be16(const QByteArray &b, qsizetype at)
{
    return qFromBigEndian<quint16>(b.constData() + at);
}

quint32 be32(const QByteArray &b, qsizetype at)
{
    return qFromBigEndian<quint32>(b.constData() + at);
}

// Frame headers use C0 to CF, except C4 (Huffman tables), C8 (reserved) and CC (arithmetic coding
// conditioning).
bool isSof(quint8 marker)
{
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

} // namespace

qsizetype forEachJpegSegment(const QByteArray &bytes, const std::function<void(quint8, qsizetype, qsizetype)> &visit)
{
    if (bytes.size() < 4 || quint8(bytes[0]) != 0xFF || quint8(bytes[1]) != 0xD8)
        return -1;
    qsizetype at = 2;
    while (at + 4 <= bytes.size()) {
        if (quint8(bytes[at]) != 0xFF)
            return -1;
        const quint8 marker = quint8(bytes[at + 1]);
        if (marker == 0xFF) { // fill byte
            ++at;
            continue;
        }
        // These markers stand alone, with no length field to skip by.
        if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
            at += 2;
            continue;
        }
        // The image ended before any scan. Segments visited up to here have already reached the
        // callback, whatever is returned.
        if (marker == 0xD9)
            return -1;
        const quint16 length = be16(bytes, at + 2);
        if (length < 2 || at + 2 + length > bytes.size())
            return -1;
        if (marker == 0xDA)
            return at;
        // The stored length counts its own two bytes but not the marker, so a length of 16 is
        // visited as a size of 18.
        visit(marker, at, 2 + qsizetype(length));
        at += 2 + length;
    }
    return -1;
}

std::optional<JpegFacts> readJpegFacts(const QByteArray &bytes)
{
    JpegFacts facts;
    facts.scanOffset = forEachJpegSegment(bytes, [&](quint8 marker, qsizetype at, qsizetype size) {
        const qsizetype body = at + 4;
        const qsizetype length = size - 2;
        // Here length still includes the two length bytes, so 8 covers the six body bytes read
        // below. A later frame header overwrites an earlier one, whereas the first JFIF header
        // wins.
        if (isSof(marker) && length >= 8) {
            facts.bitsPerSample = quint8(bytes[body]);
            facts.height = be16(bytes, body + 1);
            facts.width = be16(bytes, body + 3);
            facts.components = quint8(bytes[body + 5]);
            facts.progressive = marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE;
        } else if (marker == 0xE0 && length >= 16 && bytes.mid(body, 5) == QByteArray("JFIF", 5) && !facts.hasJfif) {
            facts.hasJfif = true;
            facts.jfifMajor = quint8(bytes[body + 5]);
            facts.jfifMinor = quint8(bytes[body + 6]);
            facts.densityUnit = quint8(bytes[body + 7]);
            facts.xDensity = be16(bytes, body + 8);
            facts.yDensity = be16(bytes, body + 10);
        }
    });
    // A file that breaks after its frame header still yields facts, with scanOffset at -1.
    if (facts.width <= 0 && facts.scanOffset < 0)
        return std::nullopt;
    return facts;
}

QByteArrayView jpegScanView(const QByteArray &bytes)
{
    const auto facts = readJpegFacts(bytes);
    if (!facts || facts->scanOffset < 0)
        return {};
    // The view borrows the caller's array, which must outlive it unchanged.
    return QByteArrayView(bytes).sliced(facts->scanOffset);
}

QByteArray removeJfifSegment(const QByteArray &bytes)
{
    // APP0 JFIF, when present, follows SOI directly.
    if (bytes.size() < 20 || quint8(bytes[0]) != 0xFF || quint8(bytes[1]) != 0xD8
        || quint8(bytes[2]) != 0xFF || quint8(bytes[3]) != 0xE0 || bytes.mid(6, 5) != QByteArray("JFIF", 5))
        return bytes;
    const quint16 length = be16(bytes, 4);
    if (length < 2 || 4 + length > bytes.size())
        return bytes;
    QByteArray out = bytes;
    // Removes the two marker bytes plus the length: 18 bytes for a plain header of length 16.
    out.remove(2, 2 + length);
    return out;
}

std::optional<PngFacts> readPngFacts(const QByteArray &bytes)
{
    static const QByteArray signature("\x89PNG\r\n\x1a\n", 8);
    // 33 bytes are the 8-byte signature and the whole IHDR chunk (12 bytes of framing, 13 of
    // data), so the fixed offsets below are in range.
    if (bytes.size() < 33 || !bytes.startsWith(signature) || bytes.mid(12, 4) != "IHDR")
        return std::nullopt;
    PngFacts facts;
    facts.width = int(qMin<quint32>(be32(bytes, 16), 0x7fffffff));
    facts.height = int(qMin<quint32>(be32(bytes, 20), 0x7fffffff));
    facts.bitDepth = quint8(bytes[24]);
    facts.colorType = quint8(bytes[25]);
    facts.interlace = quint8(bytes[28]);
    facts.hasTransparency = facts.colorType == 4 || facts.colorType == 6;
    qsizetype at = 8;
    // Each chunk has 12 bytes around its data: length, type and CRC. The CRC is not checked.
    while (at + 12 <= bytes.size()) {
        const quint32 length = be32(bytes, at);
        const QByteArray type = bytes.mid(at + 4, 4);
        if (length > quint32(bytes.size()) || at + 12 + qsizetype(length) > bytes.size())
            break;
        const qsizetype body = at + 8;
        // The chunks of interest come before the image data, so the walk can end here.
        if (type == "IDAT" || type == "IEND")
            break;
        // The file stores gamma times 100000, and the fact is its inverse: 45455 gives about 2.2.
        // Zero is skipped because it would be a divisor.
        if (type == "gAMA" && length == 4 && be32(bytes, body) > 0)
            facts.gamma = 100000.0 / be32(bytes, body);
        else if (type == "sRGB" && length == 1)
            facts.srgbIntent = quint8(bytes[body]);
        else if (type == "pHYs" && length == 9) {
            facts.xPixelsPerMeter = be32(bytes, body);
            facts.yPixelsPerMeter = be32(bytes, body + 4);
            facts.physUnit = quint8(bytes[body + 8]);
        } else if (type == "tRNS")
            facts.hasTransparency = true;
        at += 12 + qsizetype(length);
    }
    return facts;
}

std::optional<GifFacts> readGifFacts(const QByteArray &bytes)
{
    if (bytes.size() < 13 || !(bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a")))
        return std::nullopt;
    GifFacts facts;
    facts.width = qFromLittleEndian<quint16>(bytes.constData() + 6);
    facts.height = qFromLittleEndian<quint16>(bytes.constData() + 8);
    const quint8 flags = quint8(bytes[10]);
    facts.hasGlobalColorMap = flags & 0x80;
    qsizetype at = 13;
    // The low three bits n give 2^(n+1) colours of three bytes each: 7 means 256 colours, or 768
    // bytes.
    if (facts.hasGlobalColorMap)
        at += 3 * (qsizetype(1) << ((flags & 7) + 1));
    // Skips a chain of data sub-blocks; false when it runs past the end.
    auto skipSubBlocks = [&](qsizetype &pos) {
        while (pos < bytes.size()) {
            const quint8 size = quint8(bytes[pos]);
            ++pos;
            // A zero size ends the chain, leaving pos just after it.
            if (size == 0)
                return true;
            pos += size;
        }
        return false;
    };
    while (at < bytes.size()) {
        const quint8 block = quint8(bytes[at]);
        if (block == 0x3B) // trailer
            break;
        if (block == 0x21) { // extension
            if (at + 2 > bytes.size())
                break;
            const quint8 label = quint8(bytes[at + 1]);
            qsizetype pos = at + 2;
            // The delay follows the size and flag bytes and counts hundredths of a second, so 10
            // becomes 0.1. Only the first one is kept.
            if (label == 0xF9 && pos + 5 <= bytes.size() && quint8(bytes[pos]) == 4 && !facts.firstDelay)
                facts.firstDelay = qFromLittleEndian<quint16>(bytes.constData() + pos + 2) / 100.0;
            if (label == 0xFF && pos + 12 <= bytes.size() && quint8(bytes[pos]) == 11
                && (bytes.mid(pos + 1, 11) == "NETSCAPE2.0" || bytes.mid(pos + 1, 11) == "ANIMEXTS1.0")) {
                const qsizetype sub = pos + 12;
                if (sub + 4 <= bytes.size() && quint8(bytes[sub]) >= 3 && quint8(bytes[sub + 1]) == 1)
                    facts.loopCount = qFromLittleEndian<quint16>(bytes.constData() + sub + 2);
            }
            // pos still stands on the first sub-block's size byte, so one skip passes over the
            // whole extension, recognised or not.
            if (!skipSubBlocks(pos))
                break;
            at = pos;
        } else if (block == 0x2C) { // image descriptor
            if (at + 10 > bytes.size())
                break;
            // Counted before its data is skipped, so a truncated last frame is included.
            ++facts.frames;
            const quint8 localFlags = quint8(bytes[at + 9]);
            qsizetype pos = at + 10;
            if (localFlags & 0x80)
                pos += 3 * (qsizetype(1) << ((localFlags & 7) + 1));
            pos += 1; // LZW minimum code size
            if (pos > bytes.size() || !skipSubBlocks(pos))
                break;
            at = pos;
        } else {
            break;
        }
    }
    return facts;
}

int tiffPageCount(const QByteArray &bytes)
{
    if (bytes.size() < 8)
        return 0;
    const bool little = bytes.startsWith("II");
    if (!little && !bytes.startsWith("MM"))
        return 0;
    // Neither reader checks bounds; the header, IFD and entry checks below must come first.
    auto u16 = [&](qsizetype at) -> quint32 {
        return little ? qFromLittleEndian<quint16>(bytes.constData() + at) : qFromBigEndian<quint16>(bytes.constData() + at);
    };
    auto u32 = [&](qsizetype at) -> quint32 {
        return little ? qFromLittleEndian<quint32>(bytes.constData() + at) : qFromBigEndian<quint32>(bytes.constData() + at);
    };
    if (u16(2) != 42)
        return 0;
    int pages = 0;
    QSet<quint32> seen;
    quint32 offset = u32(4);
    // The set of visited offsets stops a chain that loops back on itself, and the cap bounds the
    // work on a very long one.
    while (offset != 0 && qsizetype(offset) + 2 <= bytes.size() && !seen.contains(offset) && seen.size() < 10000) {
        seen.insert(offset);
        const quint32 entries = u16(offset);
        const qsizetype end = qsizetype(offset) + 2 + qsizetype(entries) * 12;
        // The four bytes after the entries hold the next IFD's offset, so they must fit too.
        if (end + 4 > bytes.size())
            break;
        bool reduced = false;
        for (quint32 i = 0; i < entries; ++i) {
            const qsizetype entry = qsizetype(offset) + 2 + qsizetype(i) * 12;
            if (u16(entry) == 254) { // NewSubfileType
                const quint32 type = u16(entry + 2);
                // A SHORT sits in the first two bytes of the four-byte value field. Read as 32
                // bits in a big-endian file, 1 would become 0x00010000 and bit 0, the
                // reduced-resolution flag, would be lost.
                const quint32 value = type == 3 ? u16(entry + 8) : u32(entry + 8);
                reduced = value & 1;
            }
        }
        if (!reduced)
            ++pages;
        offset = u32(end);
    }
    return qMax(pages, 1);
}

} // namespace tagmoor::image
