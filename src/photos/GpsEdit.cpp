/*
 * Converts GPS data between a photo's property dictionary and the texts of a dialog. fillGpsFields
 * goes from group to texts; the way back is checkGpsFields, then gpsGroup, then withGpsGroup.
 * gpsGroup checks nothing itself, so its values should come from a check that succeeded.
 * normalisedDate and normalisedTime serve both checkGpsFields and gpsMoment, so the two accept the
 * same spellings. Nothing here reads or writes a file.
 */
#include "photos/GpsEdit.h"

#include "photos/PhotoReading.h"
#include "platform/image/ImageProperties.h"

#include <QRegularExpression>
#include <QTimeZone>

#include <cmath>

namespace tagmoor::photos {

using namespace image;

namespace {

const QString kValueError = QStringLiteral("Vaule Error");

GpsCheck failure(const QString &text)
{
    return {std::nullopt, kValueError, text};
}

// The pattern settles the shape and QDate settles whether the day exists: "2016-05-04" becomes
// "2016:05:04", while "2015:02:29" is refused. Each separator is matched on its own, so a mix of
// colon and dash also passes.
std::optional<QString> normalisedDate(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^(\\d{4})[:-](\\d{2})[:-](\\d{2})$"));
    const auto match = pattern.match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    const QDate date(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    if (!date.isValid())
        return std::nullopt;
    return date.toString(QStringLiteral("yyyy:MM:dd"));
}

// The hour may have one digit and is padded: "9:05:07" becomes "09:05:07". QTime checks the ranges
// of the whole numbers, and the fraction, if there is one, is appended again exactly as typed.
std::optional<QString> normalisedTime(const QString &text)
{
    // Seconds may carry a fraction, as receivers write them ("14:27:07.24").
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,2}):(\\d{2}):(\\d{2})(\\.\\d{1,2})?$"));
    const auto match = pattern.match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    const QTime time(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    if (!time.isValid())
        return std::nullopt;
    return time.toString(QStringLiteral("HH:mm:ss")) + match.captured(4);
}

} // namespace

// A field whose key is absent from the group keeps the text it had, so the caller decides what
// stands there beforehand.
void fillGpsFields(GpsFields &fields, const PropertyDictionary &gps)
{
    if (const PropertyValue *date = find(gps, kCGImagePropertyGPSDateStamp))
        fields.dateStamp = date->displayText();
    if (const PropertyValue *time = find(gps, kCGImagePropertyGPSTimeStamp))
        fields.timeStamp = time->displayText();
    if (const auto altitude = gpsAltitude(gps))
        fields.altitude = decimalText(*altitude);
    // gpsPosition is handed a dictionary that holds the GPS group under its key, so the bare group
    // is wrapped first.
    const PropertyDictionary wrapped{{kCGImagePropertyGPSDictionary, gps}};
    const auto position = gpsPosition(wrapped);
    if (find(gps, kCGImagePropertyGPSLatitude))
        fields.latitude = decimalText(position->latitude);
    if (find(gps, kCGImagePropertyGPSLongitude))
        fields.longitude = decimalText(position->longitude);
}

std::optional<double> strictNumber(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Takes what strictNumber would refuse: "48.5N" gives 48.5 and "N48.5" gives 0. A number too large
// for a double, such as "1e999", also ends as 0.
double leadingNumber(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^\\s*([+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?)"));
    const auto match = pattern.match(text);
    if (!match.hasMatch())
        return 0;
    const double value = match.captured(1).toDouble();
    return std::isfinite(value) ? value : 0;
}

// Stops at the first problem, so one alert is reported at a time, with the empty fields tested
// before any format. The limits themselves are allowed: 90 passes as a latitude, 90.1 does not.
// Altitude has no range, it must just be finite. On success the result carries the normalised
// stamps, not the typed ones.
GpsCheck checkGpsFields(const GpsFields &fields)
{
    for (const QString *text : {&fields.dateStamp, &fields.timeStamp, &fields.altitude, &fields.longitude,
                                &fields.latitude})
        if (text->trimmed().isEmpty())
            return failure(QStringLiteral("Each value cannot be empty."));
    GpsValues values;
    const auto latitude = strictNumber(fields.latitude);
    if (!latitude || std::fabs(*latitude) > 90)
        return failure(QStringLiteral("The latitude must be a number from -90 to 90."));
    const auto longitude = strictNumber(fields.longitude);
    if (!longitude || std::fabs(*longitude) > 180)
        return failure(QStringLiteral("The longitude must be a number from -180 to 180."));
    const auto altitude = strictNumber(fields.altitude);
    if (!altitude)
        return failure(QStringLiteral("The altitude must be a number of metres."));
    const auto date = normalisedDate(fields.dateStamp);
    if (!date)
        return failure(QStringLiteral("The date stamp must be a date as YYYY:MM:DD."));
    const auto time = normalisedTime(fields.timeStamp);
    if (!time)
        return failure(QStringLiteral("The time stamp must be a time as HH:MM:SS."));
    values.latitude = *latitude;
    values.longitude = *longitude;
    values.altitude = *altitude;
    values.dateStamp = *date;
    values.timeStamp = *time;
    return {values, {}, {}};
}

PropertyDictionary gpsGroup(const GpsValues &values)
{
    auto single = [](double value) { return double(float(std::fabs(value))); };
    return {
        {kCGImagePropertyGPSLatitude, single(values.latitude)},
        {kCGImagePropertyGPSLatitudeRef, values.latitude < 0 ? "S" : "N"},
        {kCGImagePropertyGPSLongitude, single(values.longitude)},
        {kCGImagePropertyGPSLongitudeRef, values.longitude < 0 ? "W" : "E"},
        {kCGImagePropertyGPSAltitude, single(values.altitude)},
        {kCGImagePropertyGPSAltitudeRef, values.altitude < 0 ? 1 : 0},
        {kCGImagePropertyGPSDateStamp, values.dateStamp},
        {kCGImagePropertyGPSTimeStamp, values.timeStamp},
        {kCGImagePropertyGPSVersion, "2.2.0.0"},
        {kCGImagePropertyGPSSpeedRef, "K"},
        {kCGImagePropertyGPSSpeed, 0.0},
        {kCGImagePropertyGPSTrackRef, "T"},
        {kCGImagePropertyGPSTrack, 0.0},
    };
}

PropertyDictionary withGpsGroup(const PropertyDictionary &own, const PropertyDictionary &gps)
{
    PropertyDictionary properties = own;
    PropertyDictionary group = gps;
    // The nulls are needed because a key merely left out would survive the merge. The qualified
    // name is required here, since the local variable group hides the function.
    if (const PropertyDictionary *old = image::group(own, kCGImagePropertyGPSDictionary))
        for (const auto &[key, value] : *old)
            if (!group.count(key))
                group[key] = nullptr;
    properties[kCGImagePropertyGPSDictionary] = std::move(group);
    return properties;
}

std::optional<QDateTime> gpsMoment(const QString &dateStamp, const QString &timeStamp)
{
    const auto date = normalisedDate(dateStamp);
    const auto time = normalisedTime(timeStamp);
    if (!date || !time)
        return std::nullopt;
    // normalisedTime may keep a fraction, which this format does not accept. The first 8
    // characters are exactly "HH:mm:ss", so "14:27:07.24" is read as 14:27:07.
    const QDateTime moment = QDateTime::fromString(*date + QLatin1Char(' ') + time->left(8),
                                                   QStringLiteral("yyyy:MM:dd HH:mm:ss"));
    if (!moment.isValid())
        return std::nullopt;
    // Built anew from date and time so that they are labelled UTC; converting the parsed value
    // would shift it by the local offset.
    return QDateTime(moment.date(), moment.time(), QTimeZone::utc());
}

} // namespace tagmoor::photos
