#pragma once
// The location item's text: the typed latitude, longitude and altitude, each
// with "+" put in front unless it holds a "-" somewhere.

#include <QString>

#include <optional>

namespace tagmoor::writers {

// "+" + text, or text itself when it contains a "-".
QString signedText(const QString &text);

// signed(latitude) + signed(longitude) + signed(altitude); nullopt when the
// latitude or the longitude text is empty.
std::optional<QString> locationText(const QString &latitude, const QString &longitude, const QString &altitude);

// A signed magnitude as "%lf" (six decimals): -122.030900 for ("-", 122.0309).
QString signedDecimalText(const QString &sign, double magnitude);

} // namespace tagmoor::writers
