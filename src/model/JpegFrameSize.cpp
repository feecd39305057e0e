/*
 * Walks a JPEG's marker segments up to the first scan header and returns the frame's size only if
 * each segment on the way passes its check. The frame is kept in a local until the scan, because
 * validScan matches the scan's component ids against it. Any doubt ends in nullopt, on which
 * Artwork::fromEncoded asks QImageReader, so a refusal costs only time while a wrong acceptance
 * would give a wrong size.
 */
#include "model/JpegFrameSize.h"

#include <algorithm>
#include <array>

namespace tagmoor {

namespace {

enum Marker : uchar {
    Sof0 = 0xC0,  // baseline
    Sof1 = 0xC1,  // extended sequential
    Sof2 = 0xC2,  // progressive
    Dht = 0xC4,
    Soi = 0xD8,
    Sos = 0xDA,
    Dqt = 0xDB,
    Dri = 0xDD,
    App0 = 0xE0,
    App1 = 0xE1,
    App15 = 0xEF,
    Com = 0xFE,
};

// The limits the decoder holds a header to (beyond them it fails).
constexpr int kMaxDimension = 65500;
constexpr int kTables = 4;         // quantisation and Huffman table slots
constexpr int kMaxSampling = 4;
constexpr int kMaxScanComponents = 4;

int be16(const uchar *p) { return (p[0] << 8) | p[1]; }

// Quantisation tables filling the segment exactly, each in a valid slot.
bool validQuantTables(const uchar *p, int length)
{
    int at = 0;
    while (at < length) {
        const int precision = p[at] >> 4;
        if ((p[at] & 0x0F) >= kTables)
            return false;
        // A table takes 65 or 129 bytes. A body of 100 moves at to 65, then 130, and fails the
        // final comparison; the overshoot is never read.
        at += 1 + 64 * (precision ? 2 : 1);
    }
    return at == length;
}

// Huffman tables filling the segment exactly, each in a valid slot.
bool validHuffmanTables(const uchar *p, int length)
{
    int at = 0;
    // The slot byte and 16 counts must all be present before they are read; a shorter rest leaves
    // at below length and is refused.
    while (length - at > 16) {
        // Only the 0x10 table class bit is removed, so 0x11 gives slot 1, while 0x21 stays 33 and
        // is refused.
        const int slot = p[at] & 0x10 ? p[at] - 0x10 : p[at];
        int count = 0;
        for (int i = 1; i <= 16; ++i)
            count += p[at + i];
        if (slot >= kTables || count > 256 || count > length - at - 17)
            return false;
        at += 17 + count;
    }
    return at == length;
}

struct Frame {
    QSize size;
    std::array<int, 3> ids{};
    int components = 0;
};

std::optional<Frame> readFrame(const uchar *p, int length)
{
    if (length < 6 || p[0] != 8)
        return std::nullopt;
    Frame frame;
    const int height = be16(p + 1);
    const int width = be16(p + 3);
    frame.components = p[5];
    if (width == 0 || height == 0 || width > kMaxDimension || height > kMaxDimension)
        return std::nullopt;
    // Six fixed bytes, then three per component: a body of 15 for three components.
    if ((frame.components != 1 && frame.components != 3) || length - 6 != frame.components * 3)
        return std::nullopt;
    for (int c = 0; c < frame.components; ++c) {
        const uchar *component = p + 6 + 3 * c;
        const int horizontal = component[1] >> 4, vertical = component[1] & 0x0F;
        if (horizontal < 1 || horizontal > kMaxSampling || vertical < 1 || vertical > kMaxSampling
            || component[2] >= kTables)
            return std::nullopt;
        // Searches only the ids stored so far; the unfilled zeros would wrongly match a component
        // whose id is 0.
        if (std::find(frame.ids.begin(), frame.ids.begin() + c, component[0]) != frame.ids.begin() + c)
            return std::nullopt;
        frame.ids[c] = component[0];
    }
    frame.size = QSize(width, height);
    return frame;
}

// A scan header naming distinct components of the frame.
bool validScan(const uchar *p, int length, const Frame &frame)
{
    const int count = length >= 1 ? p[0] : 0;
    // An empty body counts as 0 and stops here. Three components need a body of 10, and count
    // never exceeds the size of seen.
    if (count < 1 || count > kMaxScanComponents || count > frame.components || length != count * 2 + 4)
        return false;
    std::array<int, kMaxScanComponents> seen{};
    for (int i = 0; i < count; ++i) {
        const int id = p[1 + 2 * i];
        if (std::find(frame.ids.begin(), frame.ids.begin() + frame.components, id)
                == frame.ids.begin() + frame.components
            || std::find(seen.begin(), seen.begin() + i, id) != seen.begin() + i)
            return false;
        seen[i] = id;
    }
    return true;
}

} // namespace

std::optional<QSize> plainJpegFrameSize(QByteArrayView bytes)
{
    const auto *p = reinterpret_cast<const uchar *>(bytes.data());
    const qsizetype size = bytes.size();
    if (size < 4 || p[0] != 0xFF || p[1] != Soi)
        return std::nullopt;
    std::optional<Frame> frame;
    qsizetype at = 2;
    for (;;) {
        if (at >= size || p[at] != 0xFF)
            return std::nullopt;
        while (at < size && p[at] == 0xFF)  // fill bytes
            ++at;
        if (at + 3 > size)
            return std::nullopt;
        const uchar marker = p[at];
        const int length = be16(p + at + 1);
        // The length includes its own two bytes but not the marker; below 2, body would be
        // negative.
        if (length < 2 || at + 1 + length > size)
            return std::nullopt;
        const uchar *segment = p + at + 3;
        const int body = length - 2;
        switch (marker) {
        case Sof0:
        case Sof1:
        case Sof2:
            // The assignment stores the frame for the scan; a second frame header is refused.
            if (frame || !(frame = readFrame(segment, body)))
                return std::nullopt;
            break;
        case Sos:
            if (!frame || !validScan(segment, body, *frame))
                return std::nullopt;
            return frame->size;
        case Dqt:
            if (!validQuantTables(segment, body))
                return std::nullopt;
            break;
        case Dht:
            if (!validHuffmanTables(segment, body))
                return std::nullopt;
            break;
        case Dri:
            if (body != 2)
                return std::nullopt;
            break;
        case Com:
            break;
        default:
            if (marker < App0 || marker > App15 || marker == App1)
                return std::nullopt;
            break;
        }
        // Moves from the marker byte past its segment: a marker at 3 with length 16 leads to 20,
        // where the next 0xFF must be.
        at += 1 + length;
    }
}

} // namespace tagmoor
