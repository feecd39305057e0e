#pragma once
// Exif in PNG files as the standard eXIf chunk.

#include <QByteArray>

#include <exiv2/exiv2.hpp>

namespace tagmoor::image {

// The Exif data as a TIFF-structured blob (eXIf chunk body); empty when exif is empty.
QByteArray encodeExifBlob(const Exiv2::ExifData &exif);
// The PNG with every Exif chunk (eXIf, "Raw profile type exif/APP1" texts) removed and,
// when exifBlob is not empty, one eXIf chunk after IHDR. Empty if the PNG is malformed.
QByteArray replacePngExif(const QByteArray &png, const QByteArray &exifBlob);

} // namespace tagmoor::image
