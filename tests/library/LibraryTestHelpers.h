/*
 * Builds test data in memory: metadata items split from identifier strings, solid pictures encoded
 * as PNG bytes, and records with a name and a matching path.
 */
#pragma once
// Small builders for the library tests: synthetic metadata items and records.

#include "model/IKImageItem.h"
#include "platform/media/MetadataItem.h"

#include <QBuffer>
#include <QImage>

namespace librarytest {

inline tagmoor::media::MetadataItem item(const QString &identifier, const QVariant &value)
{
    // The first slash splits: "itsk/%A9nam" gives key space "itsk" and key "%A9nam". Any later
    // slash stays in the key.
    const qsizetype slash = identifier.indexOf(u'/');
    tagmoor::media::MetadataItem it;
    it.keySpace = identifier.left(slash);
    it.key = identifier.mid(slash + 1);
    it.value = value;
    return it;
}

inline QByteArray pngBytes(int width, int height, QColor color = Qt::red)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

inline tagmoor::IKImageItemPtr record(const QString &name)
{
    auto r = tagmoor::makeImageItem();
    r->setFileName(name);
    r->setFilePath(QStringLiteral("/media/") + name);
    return r;
}

} // namespace librarytest
