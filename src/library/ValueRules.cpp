/*
 * Converts metadata values to text, keywords and artwork, choosing by key space or by the type the
 * value holds. The two artwork functions share decodePicture() but differ on bytes that are no
 * picture: artworkFromID3Picture returns a null Artwork inside the optional, pictureFromValueBytes
 * returns std::nullopt.
 */
#include "library/ValueRules.h"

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

Artwork decodePicture(const QByteArray &bytes)
{
    return Artwork::fromEncoded(bytes);
}

std::optional<Artwork> artworkFromID3Picture(const media::MetadataItem &item)
{
    // In this key space the value's type is not examined; any value that is present goes through
    // dataValue().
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
        // An entry that does not convert to bytes gives an empty array, and so a null Artwork
        // rather than std::nullopt.
        return decodePicture(data->toByteArray());
    }
    case QMetaType::QByteArray:
        return decodePicture(item.value.toByteArray());
    default:
        return std::nullopt;
    }
}

std::optional<Artwork> pictureFromValueBytes(const media::MetadataItem &item)
{
    Artwork image = decodePicture(item.dataValue());
    if (image.isNull())
        return std::nullopt;
    return image;
}

} // namespace tagmoor::library
