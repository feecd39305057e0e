/*
 * Encodes into a QSaveFile, whose commit renames the finished file over path, so a failed encode
 * leaves a file already there unchanged.
 */
#include "videotools/FrameWriter.h"

#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>

namespace tagmoor::videotools {

bool writeJpegAtomically(const QImage &image, const QString &path, int quality)
{
    if (image.isNull())
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QImageWriter writer(&file, "jpeg");
    writer.setQuality(quality);
    // JPEG has no alpha: flatten onto white rather than letting it turn black.
    QImage opaque = image;
    if (image.hasAlphaChannel()) {
        opaque = QImage(image.size(), QImage::Format_RGB32);
        opaque.fill(Qt::white);
        // The painter ends with this block, so drawing is finished before the writer reads opaque.
        QPainter painter(&opaque);
        painter.drawImage(0, 0, image);
    }
    if (!writer.write(opaque)) {
        file.cancelWriting();
        return false;
    }
    // Commit also fails if an earlier write to the file failed.
    return file.commit();
}

} // namespace tagmoor::videotools
