/*
 * Builds location text by string work alone. The typed numbers are not parsed, so 37.33, -122.03
 * and 12 become +37.33-122.03+12.
 */
#include "writers/LocationText.h"

namespace tagmoor::writers {

QString signedText(const QString &text)
{
    return text.contains(QLatin1Char('-')) ? text : QStringLiteral("+") + text;
}

std::optional<QString> locationText(const QString &latitude, const QString &longitude, const QString &altitude)
{
    if (latitude.isEmpty() || longitude.isEmpty())
        return std::nullopt;
    return signedText(latitude) + signedText(longitude) + signedText(altitude);
}

QString signedDecimalText(const QString &sign, double magnitude)
{
    // Only an exact "-" negates; another sign text leaves the magnitude as it is.
    const double value = sign == QLatin1String("-") ? -magnitude : magnitude;
    return QString::asprintf("%lf", value);
}

} // namespace tagmoor::writers
