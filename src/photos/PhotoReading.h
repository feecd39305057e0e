#pragma once
// A photo read for display or editing: image 0's properties and its position.
// Reads through the file source, so a JPEG's scans are never loaded.

#include "platform/image/PropertyValue.h"

#include <QString>

#include <optional>

namespace tagmoor::photos {

struct SignedPosition {
    double latitude = 0;  // north positive
    double longitude = 0; // east positive
};

struct PhotoReading {
    QString type;
    int count = 1;
    image::PropertyDictionary properties; // image 0
};

// The photo at path, or nullopt when it is no image this system reads.
std::optional<PhotoReading> readPhoto(const QString &path);

// The signed position of a {GPS} group: a latitude negated only for reference
// "S", a longitude only for "W" (a missing reference counts as north or east).
// nullopt without a GPS group; 0 for a missing coordinate.
std::optional<SignedPosition> gpsPosition(const image::PropertyDictionary &properties);

// The signed altitude: negative when AltitudeRef is 1; nullopt when absent.
std::optional<double> gpsAltitude(const image::PropertyDictionary &gps);

// A decimal number as a field shows it: up to seven decimals, no trailing zeros.
QString decimalText(double value);

} // namespace tagmoor::photos
