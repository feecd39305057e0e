#pragma once
// The values an XMP sidecar gives a video: title, position and capture date.
// The sidecar is read as namespace-aware XML (elements and attributes alike,
// language alternatives by x-default, entities decoded); a document type
// declaration is refused, as is a file over kMaxSidecarBytes.

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

namespace tagmoor::batch {

inline constexpr qint64 kMaxSidecarBytes = 4 * 1024 * 1024;

struct SidecarDate {
    QDateTime when;        // with the sidecar's offset, or local time when it gave none
    bool dateOnly = false; // "2019-05-04": midnight local time
};

struct SidecarValues {
    QString title;                    // null when the sidecar has none
    std::optional<double> latitude;   // signed decimal degrees, south negative
    std::optional<double> longitude;  // west negative
    std::optional<double> altitude;   // metres, below sea level negative
    std::optional<SidecarDate> date;  // none when no usable date was found
    QString dateNote;                 // why a date text found was not used

    bool hasPosition() const { return latitude && longitude; }
    bool isEmpty() const { return title.isNull() && !hasPosition() && !date; }
};

struct SidecarRead {
    SidecarValues values;
    QString error; // the sidecar is refused: not XML, a DOCTYPE, too large, a value out of range
    bool ok() const { return error.isEmpty(); }
};

SidecarRead readXmpSidecar(const QByteArray &xml);
SidecarRead readXmpSidecarFile(const QString &path);

// "27,20.4263S", "031,53.5529E", "47,12,30N" or a decimal; ref ("N", "S", "E",
// "W") signs a value without its own letter. nullopt when it is no coordinate.
std::optional<double> parseXmpCoordinate(const QString &text, const QString &ref = {});
// "1330000/100" or "63.63"; ref "1" is below sea level.
std::optional<double> parseXmpRational(const QString &text);
// ISO 8601 as XMP writes it: "2019-05-04T12:30:45.12+08:00", "2019-05-04T12:30Z",
// "2019-05-04"; year and month alone are no usable date (nullopt).
std::optional<SidecarDate> parseXmpDate(const QString &text);

} // namespace tagmoor::batch
