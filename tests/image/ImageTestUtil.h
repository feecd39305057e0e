#pragma once
// Helpers of the image layer tests.

#include "platform/image/ImageSource.h"

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QJsonObject>
#include <QString>

#include <memory>
#include <vector>

namespace imagetest {

inline QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline std::unique_ptr<tagmoor::image::ImageSource> sourceOf(const QString &path)
{
    return tagmoor::image::ImageSource::createWithData(readAll(path));
}

// exiftool -n over several files at once: SourceFile -> its tags.
QHash<QString, QJsonObject> exiftoolNumeric(const QStringList &paths, const QStringList &extra = {});

} // namespace imagetest

namespace imagetest {

// A little-endian, uncompressed RGB TIFF with one page per image.
QByteArray makeMultiPageTiff(const std::vector<QImage> &pages);
// Every image of a file decoded (all TIFF pages; LibRaw for raw types); empty if unreadable.
std::vector<QImage> decodeAll(const QByteArray &bytes);
// Rewrites every image of the source with properties; the finalized bytes, empty on failure.
QByteArray rewrite(const tagmoor::image::ImageSource &source, const tagmoor::image::PropertyDictionary &properties);
bool writeFile(const QString &path, const QByteArray &bytes);
// The stored image data of a TIFF-based file (every IFD's strips and tiles, as
// exiftool locates them), cut to the file's end: the raw pixels of a raw file.
QList<QByteArray> tiffDataBlocks(const QString &path);

} // namespace imagetest
