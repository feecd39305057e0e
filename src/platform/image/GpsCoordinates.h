#pragma once
// GPS value forms: decimal degrees and degree/minute/second rationals, time stamps.

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace tagmoor::image {

struct Rational {
    std::uint32_t numerator = 0;
    std::uint32_t denominator = 1;
};

// Degrees, minutes and seconds of an unsigned decimal angle (seconds to 1/10000).
std::array<Rational, 3> degreesToRationals(double degrees);
// The unsigned decimal angle of degree/minute/second rationals; nullopt for a zero denominator
// in the degrees or values out of range.
std::optional<double> rationalsToDegrees(const std::array<Rational, 3> &dms);
// "S"/"N" or "W"/"E" by the sign of a signed coordinate.
QString latitudeRef(double signedLatitude);
QString longitudeRef(double signedLongitude);
// Signed decimal degrees: negated unless the reference is exactly "N" (or "E").
double signedLatitude(double latitude, const QString &ref);
double signedLongitude(double longitude, const QString &ref);

// "HH:MM:SS" (seconds may carry a fraction) as three rationals; nullopt if malformed.
std::optional<std::array<Rational, 3>> timeStampToRationals(const QString &text);
// Three rationals as "HH:MM:SS" (with up to two decimals when the seconds have a fraction).
QString rationalsToTimeStamp(const std::array<Rational, 3> &hms);

// A non-negative real as a rational with up to 1/10000 precision.
Rational toRational(double value);

} // namespace tagmoor::image
