#pragma once
// Artwork bytes for the places a picture is written: JPEG (PNG for pictures
// with transparency) wherever a file format names the picture's type, TIFF
// only in the metadata property list.

#include <QByteArray>
#include <QImage>
#include <QString>

namespace tagmoor::writers {

struct EncodedArtwork {
    QByteArray data;   // empty when the picture could not be encoded
    QString mimeType;  // "image/jpeg" or "image/png"
    QString extension; // "jpg" or "png"
    bool isPng() const { return mimeType == QLatin1String("image/png"); }
};

// JPEG at quality 90, or PNG when the picture has a non-opaque pixel.
EncodedArtwork encodeArtwork(const QImage &image);

// TIFF bytes of the picture (empty for a null picture).
QByteArray tiffData(const QImage &image);

} // namespace tagmoor::writers
