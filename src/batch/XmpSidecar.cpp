/*
 * Reads XMP XML into a title, a position, an altitude and a capture date. The bytes are limited in
 * size, freed of packet wrappers and streamed once, which gathers properties into a map by
 * namespace and name. Only when the whole document has parsed are the wanted ones looked up and
 * handed to the coordinate, rational and date parsers. A refused sidecar returns with an error
 * text and perhaps some values already filled in, so callers must ask ok() before they use them.
 * An unusable date alone is no error and leaves a note instead.
 */
#include "batch/XmpSidecar.h"

#include "platform/NativeFile.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QTimeZone>
#include <QXmlStreamReader>

#include <cmath>

namespace tagmoor::batch {

namespace {

// Properties are matched by these namespace names, compared character for character, so the
// prefixes a sidecar chooses do not matter.
const QString kRdf = QStringLiteral("http://www.w3.org/1999/02/22-rdf-syntax-ns#");
const QString kDc = QStringLiteral("http://purl.org/dc/elements/1.1/");
const QString kPhotoshop = QStringLiteral("http://ns.adobe.com/photoshop/1.0/");
const QString kExif = QStringLiteral("http://ns.adobe.com/exif/1.0/");
const QString kXmp = QStringLiteral("http://ns.adobe.com/xap/1.0/");
const QString kXml = QStringLiteral("http://www.w3.org/XML/1998/namespace");

// A property by namespace and local name.
QString propertyKey(QStringView ns, QStringView name)
{
    // An XML name cannot contain "|", so different pairs never give the same key.
    return ns.toString() + QLatin1Char('|') + name.toString();
}

// The first value of each property, as elements or attributes of rdf:Description.
// A language alternative keeps its x-default item, else its first.
struct Properties {
    QHash<QString, QString> values;

    // The first value offered stays, except that an x-default one replaces what is there, even
    // from an earlier rdf:Description.
    void offer(const QString &key, const QString &value, bool isDefaultLanguage)
    {
        if (isDefaultLanguage || !values.contains(key))
            values.insert(key, value);
    }
    // A property that is absent and one that is empty both come back as empty text; callers treat
    // them alike.
    QString value(const QString &ns, const char *name) const
    {
        return values.value(propertyKey(ns, QString::fromLatin1(name)));
    }
};

// Reads the properties of the element the reader is on (an rdf:Description or a property).
void readProperty(QXmlStreamReader &xml, const QString &key, Properties &out)
{
    // The property element: plain text, or an rdf container with rdf:li items.
    QString text;
    // sawItem tells a container from plain text. defaultSet holds the choice once an x-default
    // item was taken.
    bool sawItem = false, defaultSet = false;
    // Counts open elements, the property itself being 1. The loop ends on the property's own end
    // tag, which is where readDescription needs the reader for its next sibling. A parse error
    // ends it through atEnd().
    int depth = 1;
    while (depth > 0 && !xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            ++depth;
            if (xml.namespaceUri() == kRdf && xml.name() == QLatin1String("li")) {
                const bool isDefault =
                    xml.attributes().value(kXml, QLatin1String("lang")) == QLatin1String("x-default");
                const QString item = xml.readElementText(QXmlStreamReader::IncludeChildElements);
                // readElementText has already consumed the item's end tag, so the increment above
                // is taken back here; otherwise the loop would run past the property.
                --depth;
                // With the items de "Riff", x-default "Reef", fr "Récif", the text becomes "Riff",
                // then "Reef", and "Récif" is ignored.
                if (!sawItem || (isDefault && !defaultSet)) {
                    text = item;
                    defaultSet = isDefault;
                }
                sawItem = true;
            }
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        case QXmlStreamReader::Characters:
            // Only text directly inside the property counts. Indentation between a container and
            // its items lies at depth 2 and is left out.
            if (!sawItem && depth == 1)
                text += xml.text();
            break;
        default:
            break;
        }
    }
    // Plain text loses the line breaks and spaces around it, while an item keeps its text as
    // written.
    out.offer(key, sawItem ? text : text.trimmed(), defaultSet);
}

void readDescription(QXmlStreamReader &xml, Properties &out)
{
    // Attributes are the short form of simple properties and get the same keys as elements. They
    // belong to the current start tag, so they must be read before the reader moves on, and they
    // win over an element of the same name. Those of rdf and xml, such as rdf:about, describe the
    // node and are no properties.
    for (const QXmlStreamAttribute &attribute : xml.attributes())
        if (attribute.namespaceUri() != kRdf && attribute.namespaceUri() != kXml)
            out.offer(propertyKey(attribute.namespaceUri(), attribute.name()), attribute.value().toString(), false);
    while (xml.readNextStartElement()) {
        const QString key = propertyKey(xml.namespaceUri(), xml.name());
        // A property given as rdf:Description with rdf:value (qualified value) reads its text too.
        readProperty(xml, key, out);
    }
}

// The packet wrapper "<?xpacket begin=... ?>" is no part of the data, and
// writers put any byte into its begin attribute: it is blanked before parsing.
QByteArray withoutPacketWrappers(QByteArray bytes)
{
    qsizetype at = 0;
    while ((at = bytes.indexOf("<?xpacket", at)) >= 0) {
        // A wrapper that is never closed is left for the parser to judge.
        const qsizetype end = bytes.indexOf("?>", at);
        if (end < 0)
            break;
        // Overwriting with spaces keeps the length, so the rest of the data stays at its offset.
        // bytes is a copy by value, and the caller's array is not changed.
        for (qsizetype i = at; i < end + 2; ++i)
            bytes[i] = ' ';
        at = end + 2;
    }
    return bytes;
}

// The limit itself is allowed: 90 passes as a latitude, 90.1 does not.
bool inRange(double value, double limit)
{
    return std::isfinite(value) && std::abs(value) <= limit;
}

} // namespace

// Accepts degrees with comma-separated minutes and seconds, or a decimal number, each with an
// optional letter. The range is not checked here, as the function does not know whether it has a
// latitude or a longitude; readXmpSidecar does that.
std::optional<double> parseXmpCoordinate(const QString &text, const QString &ref)
{
    static const QRegularExpression form(
        QStringLiteral(R"(^\s*(\d{1,3})(?:,(\d{1,2}(?:\.\d+)?))?(?:,(\d{1,2}(?:\.\d+)?))?\s*([NSEWnsew])?\s*$)"));
    const QString trimmed = text.trimmed();
    double value = 0;
    QString letter;
    // The pattern also matches a bare "27" or "27S"; without a comma these are left to the decimal
    // branch.
    if (const QRegularExpressionMatch m = form.match(trimmed); m.hasMatch() && trimmed.contains(QLatin1Char(','))) {
        // Parts not given count as 0. "27,20.4263S" is 27 + 20.4263/60 = 27.340438, negated below;
        // "47,12,30N" is 47 + 12/60 + 30/3600 = 47.208333.
        value = m.captured(1).toDouble() + m.captured(2).toDouble() / 60.0 + m.captured(3).toDouble() / 3600.0;
        letter = m.captured(4).toUpper();
        // Sixty or more is refused, not carried over into the next unit.
        if (m.captured(2).toDouble() >= 60 || m.captured(3).toDouble() >= 60)
            return std::nullopt;
    } else {
        bool ok = false;
        QString number = trimmed;
        if (!number.isEmpty() && QStringLiteral("NSEWnsew").contains(number.back())) {
            letter = number.back().toUpper();
            number.chop(1);
        }
        value = number.trimmed().toDouble(&ok);
        // The conversion also accepts "nan" and "inf", which are no coordinates.
        if (!ok || !std::isfinite(value))
            return std::nullopt;
    }
    // The value's own letter takes precedence over the separate reference property.
    if (letter.isEmpty())
        letter = ref.trimmed().toUpper();
    // Using the absolute value keeps "-27.5" with S at -27.5; plain negation would move it to the
    // north.
    if (letter == QLatin1String("S") || letter == QLatin1String("W"))
        value = -std::abs(value);
    return value;
}

std::optional<double> parseXmpRational(const QString &text)
{
    const QString trimmed = text.trimmed();
    bool ok = false;
    const qsizetype slash = trimmed.indexOf(QLatin1Char('/'));
    if (slash < 0) {
        const double value = trimmed.toDouble(&ok);
        return ok && std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
    }
    bool okDenominator = false;
    const double numerator = trimmed.left(slash).toDouble(&ok);
    const double denominator = trimmed.mid(slash + 1).toDouble(&okDenominator);
    // Checked before dividing. "1330000/100" gives 13300, "5/0" gives nothing.
    if (!ok || !okDenominator || denominator == 0)
        return std::nullopt;
    const double value = numerator / denominator;
    // Two finite numbers can still overflow when divided by a very small denominator.
    return std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

std::optional<SidecarDate> parseXmpDate(const QString &text)
{
    static const QRegularExpression form(QStringLiteral(
        R"(^\s*(\d{4})-(\d{2})-(\d{2})(?:[T ](\d{2}):(\d{2})(?::(\d{2})(?:[.,](\d+))?)?(Z|[+-]\d{2}:?\d{2})?)?\s*$)"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    // The pattern only counts digits, so a day like 2019-02-30 is refused here.
    if (!date.isValid())
        return std::nullopt;
    if (m.captured(4).isEmpty())
        return SidecarDate{QDateTime(date, QTime(0, 0)), true};
    // Takes the first three digits, padded on the right: ".12" is 120 ms, not 12, and ".1239" is
    // cut to 123.
    const int milliseconds = m.captured(7).isEmpty() ? 0 : m.captured(7).left(3).leftJustified(3, QLatin1Char('0')).toInt();
    // Seconds that were left out convert to 0.
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt(), milliseconds);
    if (!time.isValid())
        return std::nullopt;
    const QString zone = m.captured(8);
    // Without an offset the time is taken as local time of the machine that runs the import.
    if (zone.isEmpty())
        return SidecarDate{QDateTime(date, time), false};
    int offset = 0;
    if (zone != QLatin1String("Z")) {
        QString digits = zone.mid(1);
        digits.remove(QLatin1Char(':'));
        const int hours = digits.left(2).toInt(), minutes = digits.mid(2).toInt();
        if (hours > 14 || minutes > 59)
            return std::nullopt;
        // The sign covers hours and minutes together: "-03:30" is -(10800 + 1800) = -12600
        // seconds.
        offset = (hours * 3600 + minutes * 60) * (zone.front() == QLatin1Char('-') ? -1 : 1);
    }
    return SidecarDate{QDateTime(date, time, QTimeZone(offset)), false};
}

SidecarRead readXmpSidecar(const QByteArray &bytes)
{
    SidecarRead read;
    // Tested here as well as in readXmpSidecarFile, since this function can be given bytes
    // directly.
    if (bytes.size() > kMaxSidecarBytes) {
        read.error = QStringLiteral("larger than %1 MB").arg(kMaxSidecarBytes / (1024 * 1024));
        return read;
    }
    QXmlStreamReader xml(withoutPacketWrappers(bytes));
    Properties properties;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        // The declaration stands before the root element, so nothing has been collected when the
        // sidecar is refused.
        if (token == QXmlStreamReader::DTD) {
            read.error = QStringLiteral("a document type declaration is not accepted");
            return read;
        }
        if (token == QXmlStreamReader::StartElement && xml.namespaceUri() == kRdf
            && xml.name() == QLatin1String("Description"))
            readDescription(xml, properties);
    }
    // atEnd() is true after an error too, so this must be asked before the properties are used: a
    // document broken halfway gives no values.
    if (xml.hasError()) {
        read.error = QStringLiteral("not well-formed XML (line %1: %2)").arg(xml.lineNumber()).arg(xml.errorString());
        return read;
    }

    SidecarValues &v = read.values;
    const QString title = properties.value(kDc, "title");
    if (!title.isEmpty())
        v.title = title;

    const QString latitude = properties.value(kExif, "GPSLatitude");
    const QString longitude = properties.value(kExif, "GPSLongitude");
    // Either half alone is enough to demand both. A latitude without a longitude fails, because
    // empty text does not parse as a coordinate.
    if (!latitude.isEmpty() || !longitude.isEmpty()) {
        v.latitude = parseXmpCoordinate(latitude, properties.value(kExif, "GPSLatitudeRef"));
        v.longitude = parseXmpCoordinate(longitude, properties.value(kExif, "GPSLongitudeRef"));
        if (!v.latitude || !v.longitude || !inRange(*v.latitude, 90) || !inRange(*v.longitude, 180)) {
            read.error = QStringLiteral("the position \"%1\", \"%2\" is out of range or unreadable").arg(latitude, longitude);
            return read;
        }
    }
    // An altitude without a position is ignored, even if it is unreadable.
    if (const QString altitude = properties.value(kExif, "GPSAltitude"); !altitude.isEmpty() && v.hasPosition()) {
        v.altitude = parseXmpRational(altitude);
        if (!v.altitude || !inRange(*v.altitude, 100000)) {
            read.error = QStringLiteral("the altitude \"%1\" is out of range or unreadable").arg(altitude);
            return read;
        }
        // Reference 1 means below sea level: "12/1" becomes -12, and a value already negative
        // stays so.
        if (properties.value(kExif, "GPSAltitudeRef").trimmed() == QLatin1String("1"))
            *v.altitude = -std::abs(*v.altitude);
    }

    // The capture date: the sidecar's date created, else the camera's original date, else the creation date.
    for (const auto &[ns, name] : {std::pair{kPhotoshop, "DateCreated"}, std::pair{kExif, "DateTimeOriginal"},
                                  std::pair{kXmp, "CreateDate"}}) {
        const QString text = properties.value(ns, name);
        if (text.trimmed().isEmpty())
            continue;
        // A later property can rescue a bad earlier one: "2019-05" in DateCreated leaves a note,
        // then a full DateTimeOriginal is taken and the note cleared. If none is usable, the note
        // about the first bad text remains.
        if (const auto date = parseXmpDate(text)) {
            v.date = date;
            v.dateNote.clear();
            break;
        }
        if (v.dateNote.isEmpty())
            v.dateNote = QStringLiteral("the date \"%1\" is not a full date").arg(text.trimmed());
    }
    return read;
}

SidecarRead readXmpSidecarFile(const QString &path)
{
    QFile file;
    if (!openFile(file, path, QIODevice::ReadOnly))
        return {{}, QStringLiteral("cannot be read: %1").arg(file.errorString())};
    if (file.size() > kMaxSidecarBytes)
        return {{}, QStringLiteral("larger than %1 MB").arg(kMaxSidecarBytes / (1024 * 1024))};
    // Asks for one byte above the limit, so a file that grew after the size check, or whose size
    // was not known, is still recognised as too large.
    return readXmpSidecar(file.read(kMaxSidecarBytes + 1));
}

} // namespace tagmoor::batch
