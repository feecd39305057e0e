/*
 * Turns an image into file bytes in memory: one helper removes the text keys and saves into a
 * buffer, and the two public functions choose the format. A pixel scan decides between PNG and
 * JPEG, because JPEG cannot store alpha.
 */
#include "writers/ArtworkEncoding.h"

#include <QBuffer>

namespace tagmoor::writers {

namespace {

QByteArray encode(const QImage &image, const char *format, int quality = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImage clean = image;
    // Text keys would become comments inside the file.
    for (const QString &key : clean.textKeys())
        clean.setText(key, QString());
    if (!clean.save(&buffer, format, quality))
        return {};
    return bytes;
}

// An alpha channel alone is not enough: a fully opaque picture that has one still becomes a JPEG.
bool hasTransparency(const QImage &image)
{
    if (!image.hasAlphaChannel())
        return false;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(line[x]) != 255)
                return true;
    }
    return false;
}

} // namespace

// The type and extension are filled in even when encoding fails, so callers must test data for
// emptiness, not mimeType.
EncodedArtwork encodeArtwork(const QImage &image)
{
    if (image.isNull())
        return {};
    if (hasTransparency(image))
        return {encode(image, "PNG"), QStringLiteral("image/png"), QStringLiteral("png")};
    const QImage opaque = image.hasAlphaChannel() ? image.convertToFormat(QImage::Format_RGB32) : image;
    return {encode(opaque, "JPEG", 90), QStringLiteral("image/jpeg"), QStringLiteral("jpg")};
}

QByteArray tiffData(const QImage &image)
{
    if (image.isNull())
        return {};
    return encode(image, "TIFF");
}

} // namespace tagmoor::writers
