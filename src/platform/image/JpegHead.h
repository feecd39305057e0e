#pragma once
// A JPEG's metadata head: the segments before the first scan, without the XMP
// segments, ended by a stand-in scan. Exiv2 reads and rewrites the head; the scans
// (the compressed pixels) are never copied through it, and the XMP packet is parsed
// only when a change needs it.

#include <QByteArray>
#include <QList>

#include <optional>

namespace tagmoor::image {

struct JpegHead {
    QByteArray head;               // segments before the first scan, no XMP, stand-in scan
    QByteArray xmpPacket;          // the main XMP packet, empty if none
    QList<QByteArray> xmpSegments; // the XMP APP1 segments as stored (main and extended)
};

// The head of a JPEG, or nullopt when it has no scan.
std::optional<JpegHead> splitJpegHead(const QByteArray &bytes);
// rewrittenHead's segments, then xmpSegments (after its Exif APP1, or its JFIF APP0,
// or SOI), then original's scans. Empty when rewrittenHead lost its stand-in scan.
QByteArray joinJpegHead(const QByteArray &rewrittenHead, const QByteArray &original,
                        const QList<QByteArray> &xmpSegments);

} // namespace tagmoor::image
