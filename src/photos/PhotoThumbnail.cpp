/*
 * Makes a thumbnail in two attempts. Qt's image reader goes first, as it can scale while decoding;
 * when it cannot read the file or its read fails, the whole file is loaded and given to the image
 * layer's decoder. A null image comes back when both fail or side is not positive.
 */
#include "photos/PhotoThumbnail.h"

#include "platform/NativeFile.h"
#include "platform/image/ImageDecoder.h"
#include "platform/image/ImageSource.h"

#include <QFile>
#include <QImageReader>

namespace tagmoor::photos {

QImage photoThumbnail(const QString &path, int side)
{
    if (side <= 0)
        return {};
    QImageReader reader(path);
    reader.setAutoTransform(true);
    if (reader.canRead()) {
        const QSize size = reader.size();
        // Set only for a picture larger than the box, so small ones are not enlarged. The size is
        // the one before rotation, which does no harm in a square box: 4000x3000 at side 200
        // becomes 200x150, or 150x200 once turned.
        if (size.isValid() && (size.width() > side || size.height() > side))
            reader.setScaledSize(size.scaled(side, side, Qt::KeepAspectRatio)); // JPEG: decoded at that scale
        QImage image = reader.read();
        if (!image.isNull())
            return image.width() > side || image.height() > side
                       ? image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                       : image;
    }
    // Raws and HEIF through the image layer's decoders.
    QFile file;
    if (!openFile(file, path, QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    const auto source = image::ImageSource::createWithData(bytes);
    if (!source)
        return {};
    const image::DecodedImage decoded = image::decodeImage(bytes, source->type());
    if (decoded.image.isNull())
        return {};
    return decoded.image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

} // namespace tagmoor::photos
