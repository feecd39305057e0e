#pragma once
// Helpers of the image layer tests.

#include "platform/image/ImageSource.h"

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QJsonObject>
#include <QString>

#include <memory>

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
