#include "library/ValueRules.h"

#include <QBuffer>
#include <QImageReader>

namespace tagmoor::library {

QString valueAsText(const media::MetadataItem &item)
{
    return item.stringValue();
}

std::optional<QString> keywordsFromValue(const media::MetadataItem &item)
{
    switch (item.value.typeId()) {
    case QMetaType::QString:
        return item.value.toString();
    case QMetaType::QByteArray:
        return QString::fromUtf8(item.value.toByteArray());
    default:
        return std::nullopt;
    }
}

QImage decodePicture(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return {};
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    // Artwork beyond this is a damaged or hostile header, not a cover.
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() > 100'000'000)
        return {};
    return reader.read();
}

std::optional<QImage> artworkFromID3Picture(const media::MetadataItem &item)
{
    if (item.keySpace == media::kKeySpaceiTunes) {
        if (!item.value.isValid() || item.value.isNull())
            return std::nullopt;
        return decodePicture(item.dataValue());
    }
    switch (item.value.typeId()) {
    case QMetaType::QVariantMap: {
        const QVariantMap map = item.value.toMap();
        const auto data = map.constFind(QStringLiteral("data"));
        if (data == map.constEnd())
            return std::nullopt;
        return decodePicture(data->toByteArray());
    }
    case QMetaType::QByteArray:
        return decodePicture(item.value.toByteArray());
    default:
        return std::nullopt;
    }
}

std::optional<QImage> pictureFromValueBytes(const media::MetadataItem &item)
{
    QImage image = decodePicture(item.dataValue());
    if (image.isNull())
        return std::nullopt;
    return image;
}

} // namespace tagmoor::library
