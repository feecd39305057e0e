/*
 * Converts single metadata values between Exiv2's typed values and property values, in both
 * directions. Reading picks the special forms by group and tag name first and only then goes by
 * the stored type, with a null value for what is not to be shown. Writing goes by the tag's
 * default type: most values become text that Exiv2's own parser reads into that type, while
 * comments, plain texts and raw bytes are built directly. The two writers catch standard
 * exceptions from Exiv2, log them and return false; the two readers catch nothing, so their
 * callers must. No state is kept between calls.
 */
#include "platform/image/ExivValues.h"

#include "platform/Log.h"
#include "platform/image/ExivSupport.h"
#include "platform/image/GpsCoordinates.h"
#include "platform/image/ImageProperties.h"

#include <QStringConverter>
#include <QStringList>

#include <cmath>

namespace tagmoor::image {

namespace {

constexpr long kMaxShownValues = 64;   // longer numeric arrays are not shown
constexpr long kMaxShownBytes = 1024;  // nor longer undefined blobs

// tiffIfd is included, so an IFD offset is read and written like any other integer.
bool isIntegerType(Exiv2::TypeId t)
{
    switch (t) {
    case Exiv2::unsignedByte:
    case Exiv2::unsignedShort:
    case Exiv2::unsignedLong:
    case Exiv2::signedByte:
    case Exiv2::signedShort:
    case Exiv2::signedLong:
    case Exiv2::tiffIfd:
        return true;
    default:
        return false;
    }
}

bool isRationalType(Exiv2::TypeId t)
{
    return t == Exiv2::unsignedRational || t == Exiv2::signedRational;
}

bool isFloatType(Exiv2::TypeId t)
{
    return t == Exiv2::tiffFloat || t == Exiv2::tiffDouble;
}

// One fraction as a double, with 0.0 for a zero denominator instead of infinity or NaN. Unsigned
// fractions are taken from the stored pairs because toRational returns a signed 32-bit pair, which
// cannot hold a numerator or denominator above 2147483647.
double rationalValue(const Exiv2::Value &value, long i)
{
    if (value.typeId() == Exiv2::unsignedRational) {
        const auto *u = dynamic_cast<const Exiv2::URationalValue *>(&value);
        if (u && i < long(u->value_.size())) {
            const Exiv2::URational r = u->value_[std::size_t(i)];
            return r.second ? double(r.first) / r.second : 0.0;
        }
    }
    const Exiv2::Rational r = value.toRational(i);
    return r.second ? double(r.first) / r.second : 0.0;
}

// Up to three fractions of a GPS coordinate or time. Entries the value does not have keep their
// value-initialised state, so the caller checks the count where it matters. Values beyond the
// third are ignored.
std::array<Rational, 3> threeRationals(const Exiv2::Value &value)
{
    std::array<Rational, 3> out{};
    const auto *u = dynamic_cast<const Exiv2::URationalValue *>(&value);
    for (long i = 0; i < 3 && i < value.count(); ++i) {
        if (u)
            out[std::size_t(i)] = {u->value_[std::size_t(i)].first, u->value_[std::size_t(i)].second};
        else {
            // Other types come through as signed pairs; a negative part becomes 0, since the cast
            // to unsigned would turn -1 into 4294967295.
            const Exiv2::Rational r = value.toRational(i);
            out[std::size_t(i)] = {std::uint32_t(std::max(0, r.first)), std::uint32_t(std::max(0, r.second))};
        }
    }
    return out;
}

// Text of a value without its padding: trailing NULs and spaces go first, then everything from the
// first remaining NUL on, so bytes after an embedded terminator are never shown.
QString asciiText(const Exiv2::Value &value)
{
    std::string text;
    // For the undefined type, toString would list the bytes as decimal numbers, so the raw bytes
    // are copied out. The byte order passed to copy has no effect on single bytes.
    if (value.typeId() == Exiv2::undefined) {
        text.resize(std::size_t(value.size()));
        value.copy(reinterpret_cast<Exiv2::byte *>(text.data()), Exiv2::littleEndian);
    } else {
        text = value.toString();
    }
    while (!text.empty() && (text.back() == '\0' || text.back() == ' '))
        text.pop_back();
    const std::size_t nul = text.find('\0');
    if (nul != std::string::npos)
        text.resize(nul);
    auto decoder = QStringDecoder(QStringDecoder::Utf8);
    QString decoded = decoder(QByteArray::fromStdString(text));
    // Exif text has no declared encoding. Bytes that are not valid UTF-8, such as E9 followed by a
    // plain letter, are read again as Latin-1, which maps each byte to a character and so cannot
    // fail.
    if (decoder.hasError())
        return QString::fromLatin1(text.data(), qsizetype(text.size()));
    return decoded;
}

// A single number for a count of one, an array for more, and null for an empty value or one over
// kMaxShownValues. The lambda picks integer, fraction or float by the value's type; undefined
// bytes count as integers.
PropertyValue numericValue(const Exiv2::Value &value)
{
    const Exiv2::TypeId t = value.typeId();
    const long count = value.count();
    if (count <= 0 || count > kMaxShownValues)
        return {};
    auto one = [&](long i) -> PropertyValue {
        if (isIntegerType(t) || t == Exiv2::undefined)
            return std::int64_t(value.toLong(i));
        if (isRationalType(t))
            return rationalValue(value, i);
        return double(value.toFloat(i));
    };
    if (count == 1)
        return one(0);
    PropertyArray array;
    for (long i = 0; i < count; ++i)
        array.push_back(one(i));
    return PropertyValue(std::move(array));
}

// The fraction nearest value with a denominator up to a million (continued
// fractions): 0.00625 is 1/160 again, not 63/10000.
Rational closestRational(double value)
{
    // Zero, negative, non-finite and very large values do not suit the expansion below and take
    // the general conversion.
    if (!std::isfinite(value) || value <= 0 || value >= 429496.0)
        return toRational(value);
    constexpr double kMaxDenominator = 1e6;
    // h1/k1 is the current convergent and h0/k0 the one before. For 0.00625 the first step has a =
    // 0 and gives 0/1, x becomes 160, and the second step gives 1/160, which matches the value and
    // ends the loop.
    double h0 = 0, h1 = 1, k0 = 1, k1 = 0, x = value;
    for (int step = 0; step < 64; ++step) {
        const double a = std::floor(x);
        const double h2 = a * h1 + h0, k2 = a * k1 + k0;
        // Checked before the new convergent is accepted, so h1 and k1 stay within the denominator
        // limit and the 32-bit range that the casts at the end rely on.
        if (k2 > kMaxDenominator || h2 > 4294967295.0)
            break;
        h0 = h1, h1 = h2, k0 = k1, k1 = k2;
        // The second test also keeps the division below away from a remainder of zero or nearly
        // zero, where the next term would be infinite or mere rounding noise.
        if (std::fabs(h1 / k1 - value) <= value * 1e-12 || x - a < 1e-12)
            break;
        x = 1 / (x - a);
    }
    // A value too small for the limit ends here: 1e-7 gives 0/1, the next denominator would be
    // about ten million, and the loop stops with h1 still 0. Returning that would turn a small
    // positive value into zero.
    if (k1 == 0 || h1 == 0)
        return toRational(value);
    return {std::uint32_t(h1), std::uint32_t(k1)};
}

// The "n/d" form that Exiv2 parses as a fraction. Non-finite input is written as 0. Signed values
// go through Exiv2's own cast in single precision; unsigned ones keep short exact fractions
// through closestRational.
QString rationalText(double value, bool isSigned)
{
    if (!std::isfinite(value))
        value = 0;
    if (isSigned) {
        const Exiv2::Rational r = Exiv2::floatToRationalCast(float(value));
        return QStringLiteral("%1/%2").arg(r.first).arg(r.second);
    }
    const Rational r = closestRational(value);
    return QStringLiteral("%1/%2").arg(r.numerator).arg(r.denominator);
}

// The text Exiv2's Value::read accepts for a value of type t.
std::optional<QString> valueText(Exiv2::TypeId t, const PropertyValue &value)
{
    // A single value is handled as a list of one, so the loop below serves both forms. One item
    // that does not convert rejects the whole value, and nothing is written in part.
    QList<PropertyValue> items;
    if (value.isArray())
        for (const PropertyValue &item : value.array())
            items << item;
    else
        items << value;
    QStringList parts;
    for (const PropertyValue &item : items) {
        if (isRationalType(t)) {
            // A text that is already a fraction passes unchanged, so "1/3" keeps its exact terms
            // instead of going through a double. Whether it is well formed is left to Exiv2's
            // parser.
            if (item.isText() && item.text().contains(QLatin1Char('/'))) {
                parts << item.text().trimmed();
                continue;
            }
            const auto number = item.toDouble();
            if (!number)
                return std::nullopt;
            parts << rationalText(*number, t == Exiv2::signedRational);
        } else if (isIntegerType(t)) {
            const auto number = item.toDouble();
            if (!number)
                return std::nullopt;
            // Integers are rounded, halves away from zero: 2.5 becomes 3. The range of the tag's
            // type is not checked at this point.
            parts << QString::number(std::llround(*number));
        } else if (isFloatType(t)) {
            const auto number = item.toDouble();
            if (!number)
                return std::nullopt;
            // Seventeen significant digits are enough to get the same double back from the text.
            parts << QString::number(*number, 'g', 17);
        } else {
            return std::nullopt;
        }
    }
    // An empty array gives no text, so the caller reports failure instead of storing a value
    // without components.
    if (parts.isEmpty())
        return std::nullopt;
    return parts.join(QLatin1Char(' '));
}

// The text is parsed before exif is touched: indexing with a new key would create an entry, and a
// failed read must leave neither an empty tag nor a changed one. setValue stores a copy, so v can
// be freed on return.
bool setExifValue(Exiv2::ExifData &exif, const std::string &key, Exiv2::TypeId t, const std::string &text)
{
    Exiv2::Value::AutoPtr v = Exiv2::Value::create(t);
    if (v->read(text) != 0)
        return false;
    exif[key].setValue(v.get());
    return true;
}

// Stores the bytes as they are, with the length taken from the array, so NUL bytes inside survive.
bool setBytes(Exiv2::ExifData &exif, const std::string &key, const QByteArray &bytes)
{
    Exiv2::DataValue v(Exiv2::undefined);
    v.read(reinterpret_cast<const Exiv2::byte *>(bytes.constData()), long(bytes.size()));
    exif[key].setValue(&v);
    return true;
}

} // namespace

PropertyValue exifToProperty(const Exiv2::Exifdatum &datum, const QString &group, const QString &name)
{
    const Exiv2::Value &value = datum.value();
    const Exiv2::TypeId t = value.typeId();
    if (group == kCGImagePropertyGPSDictionary) {
        const bool coordinate = name == QLatin1String("Latitude") || name == QLatin1String("Longitude")
            || name == QLatin1String("DestLatitude") || name == QLatin1String("DestLongitude");
        // Degrees, minutes and seconds become one decimal number. The fractions are unsigned, so
        // the hemisphere is not part of this result. If they do not convert, the value is null and
        // not a list of raw fractions.
        if (coordinate && isRationalType(t) && value.count() >= 1) {
            if (const auto degrees = rationalsToDegrees(threeRationals(value)))
                return *degrees;
            return {};
        }
        if (name == kCGImagePropertyGPSTimeStamp && isRationalType(t) && value.count() == 3)
            return rationalsToTimeStamp(threeRationals(value));
        if (name == kCGImagePropertyGPSVersion && value.count() == 4) {
            QStringList parts;
            for (long i = 0; i < 4; ++i)
                parts << QString::number(value.toLong(i));
            return parts.join(QLatin1Char('.'));
        }
        // These texts start with a character-set code. CommentValue has the undefined type too, so
        // only the cast tells it apart; its comment() drops the code and converts the text, while
        // a plain undefined value is read byte by byte.
        if ((name == QLatin1String("ProcessingMethod") || name == QLatin1String("AreaInformation")) && t == Exiv2::undefined) {
            const auto *comment = dynamic_cast<const Exiv2::CommentValue *>(&value);
            return comment ? fromStd(comment->comment()) : asciiText(value);
        }
    }
    if (group == kCGImagePropertyExifDictionary && name == kCGImagePropertyExifUserComment) {
        if (const auto *comment = dynamic_cast<const Exiv2::CommentValue *>(&value)) {
            std::string text = comment->comment();
            // Cameras often fill the comment field to a fixed length with spaces or NULs; a
            // comment of nothing but padding becomes an empty text.
            while (!text.empty() && (text.back() == '\0' || text.back() == ' '))
                text.pop_back();
            return fromStd(text);
        }
    }
    // Both are four undefined bytes holding digits. Without this case the short-blob rule below
    // would show the version "0230" as the numbers 48, 50, 51, 48.
    if (group == kCGImagePropertyExifDictionary
        && (name == QLatin1String("ExifVersion") || name == QLatin1String("FlashpixVersion"))) {
        return asciiText(value);
    }
    switch (t) {
    case Exiv2::asciiString:
    case Exiv2::string:
    case Exiv2::date:
    case Exiv2::time:
    case Exiv2::comment:
    case Exiv2::xmpText:
        return asciiText(value);
    case Exiv2::undefined:
        // Up to four undefined bytes are usually a code, so they are shown as numbers: one byte 01
        // gives the integer 1. Longer blobs up to kMaxShownBytes are returned as data, and
        // anything above that as null.
        if (value.count() <= 4)
            return numericValue(value);
        if (value.size() > kMaxShownBytes)
            return {};
        {
            QByteArray bytes(int(value.size()), Qt::Uninitialized);
            value.copy(reinterpret_cast<Exiv2::byte *>(bytes.data()), Exiv2::littleEndian);
            return bytes;
        }
    default:
        if (isIntegerType(t) || isRationalType(t) || isFloatType(t))
            return numericValue(value);
        return {};
    }
}

// Null removes the tag, and removing one that is absent also succeeds. Other values pass through
// the special tags first, then texts, undefined bytes and numbers. An unknown key makes the
// ExifKey constructor throw, which ends in the catch below as false.
bool writeExif(Exiv2::ExifData &exif, const std::string &key, const PropertyValue &value, Exiv2::ByteOrder byteOrder)
{
    try {
        const Exiv2::ExifKey exifKey(key);
        const Exiv2::TypeId t = exifKey.defaultTypeId();
        const std::string tag = exifKey.tagName();
        const std::string groupName = exifKey.groupName();
        if (value.isNull()) {
            auto it = exif.findKey(exifKey);
            if (it != exif.end())
                exif.erase(it);
            return true;
        }
        if (groupName == "GPSInfo") {
            if (tag == "GPSLatitude" || tag == "GPSLongitude" || tag == "GPSDestLatitude" || tag == "GPSDestLongitude") {
                const auto degrees = value.toDouble();
                if (!degrees)
                    return false;
                // The three fractions are written as one text such as "48/1 51/1 30/1", which
                // Exiv2 reads as three components of a single value.
                const auto dms = degreesToRationals(*degrees);
                return setExifValue(exif, key, Exiv2::unsignedRational,
                                    QStringLiteral("%1/%2 %3/%4 %5/%6")
                                        .arg(dms[0].numerator).arg(dms[0].denominator)
                                        .arg(dms[1].numerator).arg(dms[1].denominator)
                                        .arg(dms[2].numerator).arg(dms[2].denominator)
                                        .toStdString());
            }
            if (tag == "GPSTimeStamp") {
                std::optional<std::array<Rational, 3>> hms;
                if (value.isText())
                    hms = timeStampToRationals(value.text());
                if (!hms)
                    return false;
                const auto &r = *hms;
                return setExifValue(exif, key, Exiv2::unsignedRational,
                                    QStringLiteral("%1/%2 %3/%4 %5/%6")
                                        .arg(r[0].numerator).arg(r[0].denominator)
                                        .arg(r[1].numerator).arg(r[1].denominator)
                                        .arg(r[2].numerator).arg(r[2].denominator)
                                        .toStdString());
            }
            if (tag == "GPSVersionID") {
                QStringList parts;
                if (value.isText())
                    parts = value.text().trimmed().split(QLatin1Char('.'));
                else
                    for (const PropertyValue &item : value.array())
                        parts << item.displayText();
                // The tag holds exactly four bytes. The parts are joined by spaces because Exiv2's
                // number parser separates components by white space, not by dots.
                if (parts.size() != 4)
                    return false;
                return setExifValue(exif, key, Exiv2::unsignedByte, parts.join(QLatin1Char(' ')).toStdString());
            }
            if (tag == "GPSAltitude" || tag == "GPSSpeed" || tag == "GPSTrack" || tag == "GPSImgDirection") {
                // Magnitudes: the sign lives in the reference tags.
                const auto number = value.toDouble();
                if (!number)
                    return false;
                // -12.5 is written as "25/2"; the caller has to write the matching reference tag
                // itself.
                return setExifValue(exif, key, Exiv2::unsignedRational,
                                    rationalText(std::fabs(*number), false).toStdString());
            }
        }
        if (tag == "UserComment" || tag == "GPSProcessingMethod" || tag == "GPSAreaInformation") {
            const QString text = value.displayText();
            // One character outside ASCII switches the whole text to the Unicode form, as the
            // character-set code in front applies to all of it.
            bool ascii = true;
            for (const QChar c : text)
                ascii = ascii && c.unicode() < 0x80;
            Exiv2::CommentValue comment;
            // Must be set before read, which encodes a Unicode text in this byte order; set later,
            // the bytes would already be in the wrong one.
            comment.byteOrder_ = byteOrder;
            // CommentValue's parser takes the charset word up to the first space as the character
            // set and the rest as the comment.
            const std::string prefix = ascii ? "charset=Ascii " : "charset=Unicode ";
            if (comment.read(prefix + text.toStdString()) != 0)
                return false;
            exif[key].setValue(&comment);
            return true;
        }
        if (t == Exiv2::asciiString || t == Exiv2::string) {
            Exiv2::AsciiValue ascii;
            ascii.read(value.isArray() ? value.displayText().toStdString() : value.displayText().toStdString());
            exif[key].setValue(&ascii);
            return true;
        }
        // Data goes in unchanged and text as its UTF-8 bytes without a terminator. Numbers are
        // formatted as a list of byte values, since valueText rejects the undefined type itself:
        // the array 1, 2, 3, 0 becomes "1 2 3 0" and then four bytes.
        if (t == Exiv2::undefined) {
            if (value.isData())
                return setBytes(exif, key, value.data());
            if (value.isText())
                return setBytes(exif, key, value.text().toUtf8());
            if (const auto text = valueText(Exiv2::unsignedByte, value))
                return setExifValue(exif, key, Exiv2::undefined, text->toStdString());
            return false;
        }
        if (value.isText() && !value.text().contains(QLatin1Char('/')) && !value.toDouble()
            && !(isIntegerType(t) || isRationalType(t) || isFloatType(t)))
            return false;
        if (value.isText() && (isIntegerType(t) || isRationalType(t) || isFloatType(t))) {
            // Texts of numbers ("1", "1/2", "1 2 3") go in as Exiv2 reads them.
            Exiv2::Value::AutoPtr v = Exiv2::Value::create(t);
            const std::string text = value.text().trimmed().toStdString();
            if (!text.empty() && v->read(text) == 0 && v->count() > 0) {
                exif[key].setValue(v.get());
                return true;
            }
        }
        // Reached by numbers, arrays and numeric-tag texts that Exiv2 did not read directly;
        // valueText makes the last attempt, and a type it does not know gives false.
        const auto text = valueText(t, value);
        if (!text)
            return false;
        return setExifValue(exif, key, t, text->toStdString());
    } catch (const std::exception &e) {
        qCWarning(lcImage) << "cannot write" << key.c_str() << e.what();
        return false;
    }
}

std::string utf8Prefix(const QString &text, std::size_t maxBytes)
{
    std::string utf8 = text.toStdString();
    if (utf8.size() <= maxBytes)
        return utf8;
    std::size_t cut = maxBytes;
    // utf8[cut] is the first byte to be dropped. While it is a continuation byte (10xxxxxx) the
    // cut lies inside a character and moves back. The bytes 61 C3 A9 with a limit of 2 start at
    // A9, step back to C3 and leave just 61.
    while (cut > 0 && (static_cast<unsigned char>(utf8[cut]) & 0xC0) == 0x80)
        --cut;
    utf8.resize(cut);
    return utf8;
}

// Uses the same fallback as asciiText: valid UTF-8 is taken as such, and the raw bytes are read as
// Latin-1 otherwise.
QString iptcText(const Exiv2::Iptcdatum &datum)
{
    const std::string raw = datum.toString();
    auto decoder = QStringDecoder(QStringDecoder::Utf8);
    QString decoded = decoder(QByteArray::fromStdString(raw));
    if (decoder.hasError())
        return QString::fromLatin1(raw.data(), qsizetype(raw.size()));
    return decoded;
}

bool writeIptc(Exiv2::IptcData &iptc, const std::string &key, const PropertyValue &value)
{
    try {
        const Exiv2::IptcKey iptcKey(key);
        // Repeatable datasets may occur several times, so every match is removed before the new
        // ones are added. The key was parsed above, so a malformed one throws while the old
        // datasets are still there.
        for (auto it = iptc.begin(); it != iptc.end();) {
            if (it->key() == key)
                it = iptc.erase(it);
            else
                ++it;
        }
        if (value.isNull())
            return true;
        const bool repeatable = Exiv2::IptcDataSets::dataSetRepeatable(iptcKey.tag(), iptcKey.record());
        std::size_t maxBytes = 2000;
        // The table has no count; an entry numbered 0xffff ends it. Datasets without a limit of
        // their own keep the default of 2000 bytes.
        for (const Exiv2::DataSet *set = Exiv2::IptcDataSets::application2RecordList(); set->number_ != 0xffff; ++set) {
            if (set->number_ == iptcKey.tag() && set->maxbytes_ > 0)
                maxBytes = set->maxbytes_;
        }
        QStringList items;
        if (value.isArray()) {
            for (const PropertyValue &item : value.array())
                items << item.displayText();
        } else if (repeatable && value.isText()) {
            for (const QString &part : value.text().split(QLatin1Char(',')))
                items << part.trimmed();
        } else {
            items << value.displayText();
        }
        items.removeAll(QString());
        // A dataset that may occur once gets an array as a single text, its items joined by ", ".
        if (!repeatable && items.size() > 1)
            items = QStringList{items.join(QLatin1String(", "))};
        const Exiv2::TypeId t = Exiv2::IptcDataSets::dataSetType(iptcKey.tag(), iptcKey.record());
        for (const QString &item : items) {
            Exiv2::Value::AutoPtr v = Exiv2::Value::create(t);
            // The text is cut before it is parsed. An item that the dataset's type cannot read is
            // left out, and the others are still added.
            if (v->read(utf8Prefix(item, maxBytes)) != 0)
                continue;
            iptc.add(iptcKey, v.get());
        }
        // ESC % G: the record's texts are UTF-8.
        iptc["Iptc.Envelope.CharacterSet"] = std::string("\x1b%G");
        return true;
    } catch (const std::exception &e) {
        qCWarning(lcImage) << "cannot write" << key.c_str() << e.what();
        return false;
    }
}

} // namespace tagmoor::image
