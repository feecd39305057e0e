#pragma once
// The photo pane's twenty texts: six info lines and fourteen edit fields,
// filled from the first selected photo.

#include "platform/image/PropertyValue.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <optional>
#include <span>

namespace tagmoor::photos {

enum class PhotoField {
    Name, FileSize, PixelSize, Model, CreationDate, DigitizedDate, // info lines
    Title, Artist, Description, Copyright, CameraMake, CameraModel, CameraDate, Comments, Keywords,
    GpsDate, GpsTime, GpsAltitude, Latitude, Longitude,
};
inline constexpr int kPhotoFieldCount = 20;

struct PhotoFieldInfo {
    PhotoField field;
    const char *outlet;  // the window's name of the field ("titlelab")
    const char *jsonKey; // the command line's name ("title")
    const char *label;   // shown beside the field
    bool editable;
    bool clearedWithList; // emptied by clearing the list
};

// Every field in display order.
std::span<const PhotoFieldInfo> photoFieldTable();
const PhotoFieldInfo &photoFieldInfo(PhotoField field);
// The field of a command-line name ("camera-date" and "cameraDate" both work); nullopt if none.
std::optional<PhotoField> photoFieldNamed(const QString &name);

struct PhotoFields {
    std::array<QString, kPhotoFieldCount> texts;
    QString &operator[](PhotoField field) { return texts[size_t(field)]; }
    const QString &operator[](PhotoField field) const { return texts[size_t(field)]; }
};

// What the selection display reads beside the properties.
struct PhotoFileFacts {
    QString fileName;
    qint64 size = 0;
    std::optional<QDateTime> creationDate;
};

// Fills fields from a photo: each field shows its value or is empty; the size line
// stays as it was for a size of 0, the pixel line unless both dimensions exist.
void fillPhotoFields(PhotoFields &fields, const image::PropertyDictionary &properties, const PhotoFileFacts &facts);
// Empties what clearing the list empties (the camera date field stays).
void clearPhotoFields(PhotoFields &fields);
// A file date in the platform's default text form: "yyyy-MM-dd HH:mm:ss +0000" (UTC).
QString defaultDateText(const QDateTime &date);

} // namespace tagmoor::photos
