/*
 * Gives text and byte views of an item's variant value, and converts four-character atom types to
 * and from the printable form used in keys. A value that does not suit the requested view comes
 * back empty, without an error.
 */
#include "platform/media/MetadataItem.h"

namespace tagmoor::media {

QString MetadataItem::stringValue() const
{
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString();
    case QMetaType::QDateTime:
        return value.toDateTime().toString(Qt::ISODate);
    // Raw bytes are caught before the default case, since QVariant would convert a QByteArray to
    // text.
    case QMetaType::QByteArray:
    case QMetaType::QVariantMap:
        return {};
    default:
        return value.canConvert<QString>() ? value.toString() : QString();
    }
}

QByteArray MetadataItem::dataValue() const
{
    if (value.typeId() == QMetaType::QByteArray)
        return value.toByteArray();
    if (value.typeId() == QMetaType::QVariantMap)
        return value.toMap().value(QStringLiteral("data")).toByteArray();
    return {};
}

QString escapeFourCC(const QByteArray &type)
{
    static const char hex[] = "0123456789ABCDEF";
    QString out;
    // Worst case: each byte becomes three characters.
    out.reserve(type.size() * 3);
    for (const char ch : type) {
        const uchar c = uchar(ch);
        // '%' itself is escaped so that the escape stays reversible.
        if (c >= 0x20 && c < 0x7F && c != '%') {
            out.append(QLatin1Char(char(c)));
        } else {
            // The high and low four bits become two upper-case digits, so byte 0xA9 gives "%A9".
            out.append(QLatin1Char('%'));
            out.append(QLatin1Char(hex[c >> 4]));
            out.append(QLatin1Char(hex[c & 15]));
        }
    }
    return out;
}

QByteArray unescapeFourCC(const QString &key)
{
    QByteArray out;
    for (qsizetype i = 0; i < key.size(); ++i) {
        const QChar c = key.at(i);
        // Escaped keys are pure ASCII, so an unescaped © is refused here instead of being cut to
        // one byte.
        if (c.unicode() >= 0x80)
            return {};
        if (c != QLatin1Char('%')) {
            out.append(char(c.unicode()));
            continue;
        }
        // Both digits must lie inside the key: "ab%A" fails, "ab%A9" passes.
        if (i + 2 >= key.size())
            return {};
        bool ok = false;
        const int v = key.mid(i + 1, 2).toInt(&ok, 16);
        if (!ok)
            return {};
        out.append(char(v));
        // Skips the two digits; the loop's own increment steps past the '%'.
        i += 2;
    }
    return out;
}

} // namespace tagmoor::media
