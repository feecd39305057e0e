/*
 * Reads image 0's properties from a photo and turns the GPS values of such a dictionary into
 * signed numbers. gpsPosition takes the whole property dictionary and looks up the GPS group
 * itself, while gpsAltitude must be handed that group. decimalText stands apart from the reading
 * and only shapes a number as text.
 */
#include "photos/PhotoReading.h"

#include "platform/image/ImageProperties.h"
#include "platform/image/ImageSource.h"

namespace tagmoor::photos {

using namespace image;

std::optional<PhotoReading> readPhoto(const QString &path)
{
    const auto source = ImageSource::createWithFile(path);
    if (!source)
        return std::nullopt;
    return PhotoReading{source->type(), source->count(), source->copyPropertiesAtIndex(0)};
}

std::optional<SignedPosition> gpsPosition(const PropertyDictionary &properties)
{
    const PropertyDictionary *gps = group(properties, kCGImagePropertyGPSDictionary);
    if (!gps)
        return std::nullopt;
    auto number = [&](const QString &key) -> std::optional<double> {
        const PropertyValue *value = find(*gps, key);
        return value ? value->toDouble() : std::nullopt;
    };
    // Trimmed and upper-cased, so a reference stored as "s " still counts as "S"; an absent one
    // gives an empty text and flips nothing.
    auto ref = [&](const QString &key) {
        const PropertyValue *value = find(*gps, key);
        return value ? value->text().trimmed().toUpper() : QString();
    };
    // A group with only a version or a time stamp is no position (never 0°, 0°).
    const auto latitude = number(kCGImagePropertyGPSLatitude);
    const auto longitude = number(kCGImagePropertyGPSLongitude);
    if (!latitude || !longitude)
        return std::nullopt;
    SignedPosition position{*latitude, *longitude};
    if (ref(kCGImagePropertyGPSLatitudeRef) == QLatin1String("S"))
        position.latitude = -position.latitude;
    if (ref(kCGImagePropertyGPSLongitudeRef) == QLatin1String("W"))
        position.longitude = -position.longitude;
    return position;
}

std::optional<double> gpsAltitude(const PropertyDictionary &gps)
{
    const PropertyValue *value = find(gps, kCGImagePropertyGPSAltitude);
    if (!value)
        return std::nullopt;
    const auto magnitude = value->toDouble();
    if (!magnitude)
        return std::nullopt;
    const PropertyValue *ref = find(gps, kCGImagePropertyGPSAltitudeRef);
    // The reference alone decides the sign, since the stored one is dropped: -12 with reference 0
    // gives 12, and 12 with reference 1 gives -12.
    const bool below = ref && ref->toInteger().value_or(0) == 1;
    return below ? -std::abs(*magnitude) : std::abs(*magnitude);
}

QString decimalText(double value)
{
    QString text = QString::number(value, 'f', 7);
    // The point is looked for on each pass so that a whole number keeps its own zeros:
    // "100.0000000" shrinks to "100." and then to "100", where the loop stops.
    while (text.contains(QLatin1Char('.')) && (text.endsWith(QLatin1Char('0')) || text.endsWith(QLatin1Char('.'))))
        text.chop(1);
    // -0.00000001 is rounded to "-0.0000000" and cut down to "-0".
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text;
}

} // namespace tagmoor::photos
