/*
 * Converts GPS values between the decimal degrees and time text that callers use and the unsigned
 * rationals that Exif stores. Rationals cannot carry a sign, so degreesToRationals drops it,
 * latitudeRef and longitudeRef keep it as a letter, and signedLatitude and signedLongitude put it
 * back. The functions share no state, and parsing reports bad input as nullopt.
 */
#include "platform/image/GpsCoordinates.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace tagmoor::image {

Rational toRational(double value)
{
    // The numerator is unsigned, so NaN, infinities and negatives become 0/1 just as zero does.
    if (!std::isfinite(value) || value <= 0)
        return {0, 1};
    // Times 10000, a value above 429496.7295 no longer fits 32 bits. From 429496 on the fraction
    // is dropped and the whole number capped at 4294967295.
    if (value >= 429496.0)
        return {std::uint32_t(std::min(std::round(value), 4294967295.0)), 1};
    return {std::uint32_t(std::llround(value * 10000.0)), 10000};
}

std::array<Rational, 3> degreesToRationals(double degrees)
{
    degrees = std::isfinite(degrees) ? std::fabs(degrees) : 0.0;
    // Work in whole 1/10000 seconds so that rounding never yields 60 seconds.
    const long long total = std::llround(degrees * 3600.0 * 10000.0);
    // With 36000000 units to a degree, 10.5 gives a total of 378000000, so 10, 30 and 0.
    // 1.9999999999 rounds to 72000000 and becomes 2, 0, 0 instead of 1, 59, 60.
    const long long perDegree = 3600LL * 10000;
    const long long perMinute = 60LL * 10000;
    const auto d = std::uint32_t(total / perDegree);
    const auto m = std::uint32_t((total % perDegree) / perMinute);
    const auto s = std::uint32_t(total % perMinute);
    return {Rational{d, 1}, Rational{m, 1}, Rational{s, 10000}};
}

std::optional<double> rationalsToDegrees(const std::array<Rational, 3> &dms)
{
    if (dms[0].denominator == 0)
        return std::nullopt;
    double value = double(dms[0].numerator) / dms[0].denominator;
    // A zero denominator in the minutes or seconds counts as zero; the degrees alone still give an
    // angle.
    if (dms[1].denominator != 0)
        value += double(dms[1].numerator) / dms[1].denominator / 60.0;
    if (dms[2].denominator != 0)
        value += double(dms[2].numerator) / dms[2].denominator / 3600.0;
    if (!std::isfinite(value) || value > 360.0)
        return std::nullopt;
    return value;
}

QString latitudeRef(double signedLatitude)
{
    return signedLatitude < 0 ? QStringLiteral("S") : QStringLiteral("N");
}

QString longitudeRef(double signedLongitude)
{
    return signedLongitude < 0 ? QStringLiteral("W") : QStringLiteral("E");
}

double signedLatitude(double latitude, const QString &ref)
{
    return ref == QLatin1String("N") ? latitude : -latitude;
}

double signedLongitude(double longitude, const QString &ref)
{
    return ref == QLatin1String("E") ? longitude : -longitude;
}

std::optional<std::array<Rational, 3>> timeStampToRationals(const QString &text)
{
    const QStringList parts = text.trimmed().split(QLatin1Char(':'));
    if (parts.size() != 3)
        return std::nullopt;
    bool okH = false, okM = false, okS = false;
    const int h = parts[0].toInt(&okH);
    const int m = parts[1].toInt(&okM);
    const double s = parts[2].toDouble(&okS);
    // Hour 24 and seconds up to just below 61 pass, which leaves room for a leap second.
    if (!okH || !okM || !okS || h < 0 || h > 24 || m < 0 || m > 59 || s < 0 || s >= 61)
        return std::nullopt;
    // Whole seconds stay n/1; 7.256 becomes 726/100.
    const Rational seconds = s == std::floor(s) ? Rational{std::uint32_t(s), 1}
                                                : Rational{std::uint32_t(std::llround(s * 100)), 100};
    return std::array<Rational, 3>{Rational{std::uint32_t(h), 1}, Rational{std::uint32_t(m), 1}, seconds};
}

QString rationalsToTimeStamp(const std::array<Rational, 3> &hms)
{
    auto value = [](const Rational &r) { return r.denominator ? double(r.numerator) / r.denominator : 0.0; };
    const double h = value(hms[0]), m = value(hms[1]), s = value(hms[2]);
    // Damaged stamps may hold any rational; keep the conversion to whole numbers defined.
    auto whole = [](double v) { return qint64(std::clamp(v, -1e15, 1e15)); };
    QString seconds;
    // The width of 5 counts the point and both decimals, so 7.25 is padded to 07.25.
    if (s == std::floor(s))
        seconds = QStringLiteral("%1").arg(whole(s), 2, 10, QLatin1Char('0'));
    else
        seconds = QStringLiteral("%1").arg(s, 5, 'f', 2, QLatin1Char('0'));
    return QStringLiteral("%1:%2:%3")
        .arg(whole(h), 2, 10, QLatin1Char('0'))
        .arg(whole(m), 2, 10, QLatin1Char('0'))
        .arg(seconds);
}

} // namespace tagmoor::image
