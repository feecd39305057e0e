/*
 * Turns the loosely typed value of a metadata item into the text, bytes or integer a box writer
 * needs. The item converters first unwrap a dictionary to its "data" entry, and bytes and integers
 * fall back on the text form when the value has no direct conversion. Pictures are told apart by
 * their leading bytes alone, and what is neither JPEG nor PNG goes through Qt's image decoder.
 * Failure shows as an empty result, nullopt or PictureFormat::None.
 */
#include "platform/export/ItemValue.h"

#include <QBuffer>
#include <QDateTime>
#include <QImage>
#include <QVariantMap>

namespace tagmoor::media {

// A dictionary without a "data" entry gives an invalid QVariant, which itemIsEmpty reports as
// empty and itemText turns into an empty string.
static QVariant plainValue(const MetadataItem &item)
{
    if (item.value.typeId() == QMetaType::QVariantMap)
        return item.value.toMap().value(QStringLiteral("data"));
    return item.value;
}

QString itemText(const MetadataItem &item)
{
    const QVariant v = plainValue(item);
    switch (v.typeId()) {
    case QMetaType::QString: return v.toString();
    case QMetaType::QByteArray: return QString::fromUtf8(v.toByteArray());
    case QMetaType::QDateTime: {
        const QDateTime d = v.toDateTime();
        QString text = d.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
        // Local times get no offset, all others do: an offset of -19800 seconds is -330 minutes
        // and is written as -0530. The sign is written separately because the division and
        // remainder work on the absolute value.
        if (d.timeSpec() != Qt::LocalTime) {
            const int off = d.offsetFromUtc() / 60;
            text += QStringLiteral("%1%2%3")
                        .arg(off < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                        .arg(qAbs(off) / 60, 2, 10, QLatin1Char('0'))
                        .arg(qAbs(off) % 60, 2, 10, QLatin1Char('0'));
        }
        return text;
    }
    default: return v.isValid() ? v.toString() : QString();
    }
}

QByteArray itemBytes(const MetadataItem &item)
{
    const QVariant v = plainValue(item);
    if (v.typeId() == QMetaType::QByteArray)
        return v.toByteArray();
    return itemText(item).toUtf8();
}

bool itemIsEmpty(const MetadataItem &item)
{
    const QVariant v = plainValue(item);
    if (!v.isValid() || v.isNull())
        return true;
    if (v.typeId() == QMetaType::QString)
        return v.toString().isEmpty();
    if (v.typeId() == QMetaType::QByteArray)
        return v.toByteArray().isEmpty();
    return false;
}

std::optional<qint64> itemInteger(const MetadataItem &item)
{
    const QVariant v = plainValue(item);
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Bool: return v.toLongLong();
    case QMetaType::Double: return qint64(v.toDouble());
    default: break;
    }
    bool ok = false;
    const qint64 n = itemText(item).trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

PictureFormat pictureFormat(const QByteArray &d)
{
    if (d.startsWith("\xFF\xD8\xFF"))
        return PictureFormat::Jpeg;
    if (d.startsWith("\x89PNG\r\n\x1A\n"))
        return PictureFormat::Png;
    if (d.startsWith("BM") && d.size() > 14)
        return PictureFormat::Bmp;
    return PictureFormat::None;
}

QByteArray artworkAsJpegOrPng(const QByteArray &data, PictureFormat *format)
{
    const PictureFormat f = pictureFormat(data);
    if (format)
        *format = f == PictureFormat::Bmp ? PictureFormat::Png : f;
    // Returned without being decoded, so the picture suffers no second compression, and a damaged
    // one is not noticed here.
    if (f == PictureFormat::Jpeg || f == PictureFormat::Png)
        return data;
    QImage image;
    if (data.isEmpty() || !image.loadFromData(data)) {
        // Overwrites the PNG answer given above for a BMP signature.
        if (format)
            *format = PictureFormat::None;
        return {};
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    if (format)
        *format = PictureFormat::Png;
    return png;
}

QByteArray fourCCFromKey(const QString &key)
{
    QByteArray out;
    for (int i = 0; i < key.size(); ++i) {
        const QChar c = key.at(i);
        // "%A9nam" takes "%A9" as the byte 0xA9 and then n, a and m, giving four bytes. A percent
        // sign with fewer than two characters after it is taken literally.
        if (c == QLatin1Char('%') && i + 2 < key.size()) {
            bool ok = false;
            const int byte = key.mid(i + 1, 2).toInt(&ok, 16);
            if (!ok)
                return {};
            out.append(char(byte));
            i += 2;
        } else if (c.unicode() >= 0x20 && c.unicode() < 0x7F) {
            out.append(char(c.unicode()));
        } else if (c.unicode() == 0xA9) {
            out.append('\xA9');
        } else {
            return {};
        }
    }
    return out.size() == 4 ? out : QByteArray();
}

} // namespace tagmoor::media
