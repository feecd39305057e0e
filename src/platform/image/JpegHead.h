#pragma once
// A JPEG's metadata head: the segments before the first scan, without the XMP
// segments, ended by a stand-in scan. Exiv2 reads and rewrites the head; the scans
// (the compressed pixels) are never copied through it, and the XMP packet is parsed
// only when a change needs it.

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace tagmoor::image {

struct JpegHead {
    QByteArray head;               // segments before the first scan, no XMP, stand-in scan
    QByteArray xmpPacket;          // the main XMP packet, empty if none
    QList<QByteArray> xmpSegments; // the XMP APP1 segments as stored (main and extended)
};

// An empty scan and EOI: ends a JPEG's head so that readers take it for a JPEG.
const QByteArray &jpegStandInScan();
// The head of a JPEG, or nullopt when it has no scan.
std::optional<JpegHead> splitJpegHead(const QByteArray &bytes);
// The bytes before the scans of a rewritten JPEG: rewrittenHead's segments with
// xmpSegments put back (after its Exif APP1, or its JFIF APP0, or SOI). The source's
// scans follow them unchanged. Empty when rewrittenHead lost its stand-in scan.
QByteArray joinJpegHead(const QByteArray &rewrittenHead, const QList<QByteArray> &xmpSegments);
// Why newHead cannot precede the scans that followed sourceHead (both the bytes
// before the first scan): its segments must lead to the scan, and every segment but
// APPn and COM (frame, tables, restart interval) must be the source's, byte for byte.
// Empty when it can.
QString checkRewrittenJpegHead(const QByteArray &sourceHead, const QByteArray &newHead);

} // namespace tagmoor::image
