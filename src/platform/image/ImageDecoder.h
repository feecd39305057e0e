#pragma once
// Decoding of image bytes to pixels: Qt for the common formats, LibRaw for camera
// raws, libheif for HEIF/AVIF.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

namespace tagmoor::image {

struct DecodedImage {
    QImage image;    // null on failure
    QString error;   // why it failed ("unsupported camera", ...)
};

// Decodes image index of bytes of the given type (ImageTypes.h).
DecodedImage decodeImage(const QByteArray &bytes, const QString &type, int index = 0);
// The pixel size from the header when Qt or libheif can tell it, else an invalid size.
QSize headerPixelSize(const QByteArray &bytes, const QString &type);
// Number of top-level images of a HEIF/AVIF file, 0 if libheif cannot read it.
int heifImageCount(const QByteArray &bytes);

} // namespace tagmoor::image
