#pragma once
// The GPS dialog's texts: filled from a photo, checked, and turned into the
// GPS group a save writes (it replaces the photo's whole group).

#include "photos/PhotoPaneState.h"
#include "platform/image/PropertyValue.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace tagmoor::photos {

struct GpsValues {
    double latitude = 0;  // signed degrees
    double longitude = 0; // signed degrees
    double altitude = 0;  // metres, negative below sea level
    QString dateStamp;    // "YYYY:MM:DD"
    QString timeStamp;    // "HH:MM:SS"
};

struct GpsCheck {
    std::optional<GpsValues> values;
    QString title; // the alert when values is empty
    QString text;
};

// Sets each dialog field whose value the GPS group has (signed coordinates and altitude).
void fillGpsFields(GpsFields &fields, const image::PropertyDictionary &gps);

// Checks the five texts: none empty, numbers in range, a real date (dashes or colons)
// and a time "HH:MM:SS".
GpsCheck checkGpsFields(const GpsFields &fields);

// The number a text starts with (blanks skipped); nullopt when it is not all number.
std::optional<double> strictNumber(const QString &text);
// The leading number of a text, 0 when there is none (the map preview's reading).
double leadingNumber(const QString &text);

// The complete GPS group of a save.
image::PropertyDictionary gpsGroup(const GpsValues &values);
// The photo's own properties with its GPS group replaced by gps: every old GPS key
// that gps lacks is set to null, so the merge removes it.
image::PropertyDictionary withGpsGroup(const image::PropertyDictionary &own, const image::PropertyDictionary &gps);

// The moment the GPS date and time stamps name, in UTC; nullopt when they do not parse.
std::optional<QDateTime> gpsMoment(const QString &dateStamp, const QString &timeStamp);

} // namespace tagmoor::photos
