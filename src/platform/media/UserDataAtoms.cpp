#include "platform/media/UserDataAtoms.h"

#include "platform/media/TextDecoding.h"

#include <QSet>
#include <optional>

namespace tagmoor::media {

namespace {
using text::be16;
using text::be32;

MetadataItem item(const QString &keySpace, const QByteArray &type, QVariant value, const QString &dataType,
                  const QString &language = {})
{
    MetadataItem it;
    it.keySpace = keySpace;
    it.key = escapeFourCC(type);
    it.value = std::move(value);
    it.dataType = dataType;
    it.extendedLanguageTag = language;
    return it;
}

MetadataItem rawItem(const QString &keySpace, const QByteArray &type, const QByteArray &payload)
{
    return item(keySpace, type, payload, kDataTypeRawData);
}

// Fixed-point 16.16 signed.
double fixed1616(quint32 v)
{
    return double(qint32(v)) / 65536.0;
}

// The string at offset (UTF-8 or UTF-16 with BOM, zero-terminated); advances offset past it.
QString takeString(const QByteArray &p, qsizetype &offset)
{
    if (offset >= p.size())
        return {};
    const QByteArray rest = p.mid(offset);
    if (rest.startsWith("\xFE\xFF") || rest.startsWith("\xFF\xFE")) {
        qsizetype end = 2;
        while (end + 1 < rest.size() && !(rest[end] == 0 && rest[end + 1] == 0))
            end += 2;
        offset += std::min(end + 2, rest.size());
        return text::utf16(rest.left(end));
    }
    const qsizetype nul = rest.indexOf('\0');
    offset += nul >= 0 ? nul + 1 : rest.size();
    return text::utf8(nul >= 0 ? rest.left(nul) : rest);
}

MetadataItemList decodeIso(const QByteArray &type, const QByteArray &p)
{
    const QString space = kKeySpaceISOUserData;
    if (p.size() < 4)
        return {};
    if (type == "yrrc") {
        if (p.size() < 6)
            return {};
        return {item(space, type, qint64(be16(p, 4)), kDataTypeSInt)};
    }
    if (type == "date") {
        // Text after the version/flags; some writers leave those out.
        const QString s = text::bomOrUtf8(p.at(0) != 0 ? p : p.mid(4));
        return {item(space, type, s.trimmed(), kDataTypeUTF8)};
    }
    if (type == "loci") {
        if (p.size() < 6)
            return {rawItem(space, type, p)};
        const QString language = text::packedLanguage(be16(p, 4) & 0x7FFF);
        qsizetype at = 6;
        takeString(p, at);  // place name
        at += 1;            // role
        if (at + 12 > p.size())
            return {rawItem(space, type, p)};
        const double longitude = fixed1616(be32(p, at));
        const double latitude = fixed1616(be32(p, at + 4));
        const double altitude = fixed1616(be32(p, at + 8));
        return {item(space, type, iso6709(latitude, longitude, altitude), kDataTypeISO6709, language)};
    }
    if (type == "kywd" && p.at(0) != 0) {
        // Plain zero-separated words (as some phones write) instead of the 3GPP layout.
        QStringList words;
        for (const QByteArray &w : p.split('\0'))
            if (!w.isEmpty())
                words.append(text::utf8OrMacRoman(w));
        return {item(kKeySpaceQuickTimeUserData, type, words.join(QLatin1Char(',')), kDataTypeUTF8)};
    }
    if (type == "kywd") {
        if (p.size() < 7)
            return {};
        const QString language = text::packedLanguage(be16(p, 4) & 0x7FFF);
        const int count = uchar(p[6]);
        qsizetype at = 7;
        QStringList words;
        for (int i = 0; i < count && at < p.size(); ++i) {
            const int size = uchar(p[at]);
            const QByteArray word = p.mid(at + 1, size);
            at += 1 + size;
            const QString w = text::bomOrUtf8(word);
            if (!w.isEmpty())
                words.append(w);
        }
        return {item(space, type, words.join(QLatin1Char(',')), kDataTypeUTF8, language)};
    }
    qsizetype at = 4;
    if (type == "rtng" || type == "clsf") {
        at += (type == "rtng") ? 8 : 6;  // entity + criteria, or entity + table index
    }
    if (at + 2 > p.size())
        return {};
    const QString language = text::packedLanguage(be16(p, at) & 0x7FFF);
    at += 2;
    const QString value = takeString(p, at);
    return {item(space, type, value, kDataTypeUTF8, language)};
}

// QuickTime text atom: { uint16 size, uint16 language, bytes }...
MetadataItemList decodeQuickTimeText(const QByteArray &type, const QByteArray &p)
{
    MetadataItemList out;
    qsizetype at = 0;
    while (at + 4 <= p.size()) {
        const int size = be16(p, at);
        const quint16 lang = be16(p, at + 2);
        if (at + 4 + size > p.size())
            break;
        const QByteArray bytes = p.mid(at + 4, size);
        at += 4 + size;
        // Packed ISO language codes mean UTF-8 (or UTF-16 with a BOM); Mac codes mean Mac text.
        const bool packed = lang >= 0x400 && lang != 0x7fff;
        QString s = (bytes.startsWith("\xFE\xFF") || bytes.startsWith("\xFF\xFE")) ? text::utf16(bytes)
                    : packed                                                      ? text::utf8(bytes)
                                                                                  : text::utf8OrMacRoman(bytes);
        out.append(item(kKeySpaceQuickTimeUserData, type, s, kDataTypeUTF8, text::packedLanguage(lang)));
    }
    if (out.isEmpty() && !p.isEmpty()) {
        // Some writers store the text without the size/language header.
        out.append(item(kKeySpaceQuickTimeUserData, type, text::utf8OrMacRoman(p), kDataTypeUTF8));
    }
    return out;
}
} // namespace

bool isIsoUserDataType(const QByteArray &type)
{
    static const QSet<QByteArray> types = {"titl", "dscp", "cprt", "perf", "auth", "gnre", "rtng",
                                           "clsf", "kywd", "loci", "albm", "yrrc", "date"};
    return types.contains(type);
}

// The QuickTime text layout: a 16-bit length that covers the rest, then a language code.
// (A 3GPP full box starts with version 0 and zero flags instead.)
bool hasQuickTimeTextLayout(const QByteArray &p)
{
    return p.size() > 4 && be16(p, 0) == p.size() - 4;
}

MetadataItemList decodeUserDataAtom(const QByteArray &type, const QByteArray &payload)
{
    // "date" and the other 3GPP names written as QuickTime text are QuickTime user data ("udta/date").
    if (isIsoUserDataType(type) && !hasQuickTimeTextLayout(payload))
        return decodeIso(type, payload);
    if (isIsoUserDataType(type))
        return decodeQuickTimeText(type, payload);
    if (!type.isEmpty() && uchar(type[0]) == 0xA9)
        return decodeQuickTimeText(type, payload);
    return {rawItem(kKeySpaceQuickTimeUserData, type, payload)};
}

QString iso6709(double latitude, double longitude, std::optional<double> altitude)
{
    QString s = QString::asprintf("%+08.4f%+09.4f", latitude, longitude);
    if (altitude)
        s += QString::asprintf("%+08.3f", *altitude);
    return s + QLatin1Char('/');
}

} // namespace tagmoor::media
