/*
 * Measures nesting without recursion, choosing the binary or the XML scan by the "bplist00"
 * prefix. The XML scan counts open tags in one pass over the text. The binary scan checks the
 * trailer, then follows object references from the top object with its own stack, testing offsets
 * and counts against the data before it reads through them.
 */
#include "platform/PlistNesting.h"

#include <QList>
#include <QPair>

#include <vector>

namespace tagmoor {

namespace {

bool xmlNestsAtMost(const QByteArray &xml, int maxDepth)
{
    int depth = 0;
    qsizetype i = 0;
    while ((i = xml.indexOf('<', i)) >= 0) {
        if (xml.mid(i, 4) == "<!--") {
            const qsizetype end = xml.indexOf("-->", i + 4);
            if (end < 0)
                return true; // an open comment: the parser refuses it
            i = end + 3;
            continue;
        }
        const qsizetype close = xml.indexOf('>', i);
        if (close < 0)
            return true;
        const char next = i + 1 < xml.size() ? xml.at(i + 1) : 0;
        // Every open element counts, leaves and the plist tag included: <plist><array><string>
        // reaches depth 3. Self-closing tags, declarations and processing instructions add
        // nothing.
        if (next == '/')
            --depth;
        else if (next != '?' && next != '!' && xml.at(close - 1) != '/' && ++depth > maxDepth)
            return false;
        i = close + 1;
    }
    return true;
}

quint64 bigEndian(const QByteArray &bytes, qsizetype at, int size)
{
    quint64 value = 0;
    for (int k = 0; k < size; ++k)
        value = (value << 8) | quint8(bytes.at(at + k));
    return value;
}

bool binaryNestsAtMost(const QByteArray &b, int maxDepth)
{
    const qsizetype n = b.size();
    // The smallest file holds the 8-byte header and the 32-byte trailer.
    if (n < 8 + 32)
        return false;
    const qsizetype trailer = n - 32;
    const int offsetSize = quint8(b.at(trailer + 6));
    const int refSize = quint8(b.at(trailer + 7));
    const quint64 count = bigEndian(b, trailer + 8, 8);
    const quint64 top = bigEndian(b, trailer + 16, 8);
    const quint64 table = bigEndian(b, trailer + 24, 8);
    // The offset size is tested before it divides, and dividing the table's room avoids the
    // overflow that count * offsetSize could cause. Limiting count to the file size also bounds
    // the vector allocated below.
    if (offsetSize < 1 || offsetSize > 8 || refSize < 1 || refSize > 8 || count == 0 || top >= count
        || count > quint64(n) || table >= quint64(trailer) || (quint64(trailer) - table) / quint64(offsetSize) < count)
        return false;
    const auto offsetOf = [&](quint64 object) { return bigEndian(b, qsizetype(table + object * offsetSize), offsetSize); };

    // Depth first with an explicit stack; an object is walked again only when
    // reached deeper than before, so shared children cost little.
    std::vector<int> deepest(size_t(count), -1);
    std::vector<QPair<quint64, int>> stack{{top, 1}};
    while (!stack.empty()) {
        const auto [object, depth] = stack.back();
        stack.pop_back();
        // This also ends reference loops: with maxDepth 3, an array that contains itself is walked
        // at depths 1, 2 and 3 and refused at 4.
        if (deepest[size_t(object)] >= depth)
            continue;
        deepest[size_t(object)] = depth;
        const quint64 offset = offsetOf(object);
        if (offset < 8 || offset >= quint64(trailer))
            return false;
        qsizetype at = qsizetype(offset);
        const quint8 marker = quint8(b.at(at++));
        const int kind = marker >> 4;
        if (kind != 0xA && kind != 0xC && kind != 0xD)
            continue; // not a container
        // Only containers reach this test, so a leaf inside the deepest permitted container
        // passes.
        if (depth > maxDepth)
            return false;
        quint64 items = marker & 0x0F;
        // A low nibble of 0xF means the count follows as an integer object: 0xAF 0x10 0x14 is an
        // array of 20 items.
        if (items == 0x0F) {
            if (at >= trailer)
                return false;
            const quint8 intMarker = quint8(b.at(at++));
            const int size = 1 << (intMarker & 0x0F);
            if ((intMarker >> 4) != 0x1 || size > 8 || at + size > trailer)
                return false;
            items = bigEndian(b, at, size);
            at += size;
        }
        // A dictionary stores its key references first and then as many value references.
        const quint64 refs = kind == 0xD ? items * 2 : items;
        // Testing items first keeps the multiplication from overflowing, since it bounds refs
        // before they are scaled by refSize.
        if (items > quint64(trailer) || refs * quint64(refSize) > quint64(trailer - at))
            return false;
        for (quint64 r = 0; r < refs; ++r) {
            const quint64 child = bigEndian(b, at + qsizetype(r * refSize), refSize);
            if (child >= count)
                return false;
            stack.push_back({child, depth + 1});
        }
    }
    return true;
}

} // namespace

bool plistNestsAtMost(const QByteArray &bytes, int maxDepth)
{
    if (bytes.startsWith("bplist00"))
        return binaryNestsAtMost(bytes, maxDepth);
    return xmlNestsAtMost(bytes, maxDepth);
}

} // namespace tagmoor
