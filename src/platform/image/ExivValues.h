#pragma once
// Conversion between Exiv2 values and property values, with the special forms of
// GPS coordinates and times, Exif user comments and IPTC texts.

#include "platform/image/PropertyValue.h"

#include <exiv2/exiv2.hpp>

#include <string>

namespace tagmoor::image {

// The property value of an Exif datum shown under group/name; null when it is not shown.
PropertyValue exifToProperty(const Exiv2::Exifdatum &datum, const QString &group, const QString &name);
// Writes value into the Exif key (replacing it); false when the value does not fit the tag.
bool writeExif(Exiv2::ExifData &exif, const std::string &key, const PropertyValue &value,
               Exiv2::ByteOrder byteOrder = Exiv2::littleEndian);

// IPTC text in UTF-8 (or Latin-1 when it is not valid UTF-8).
QString iptcText(const Exiv2::Iptcdatum &datum);
// Replaces every dataset of key with value (an array gives one dataset per item; a
// text for a repeatable dataset is split at commas); texts are cut to the dataset's
// byte limit on a character boundary. Sets the UTF-8 character-set marker.
bool writeIptc(Exiv2::IptcData &iptc, const std::string &key, const PropertyValue &value);

// The UTF-8 text of a string cut to at most maxBytes bytes without splitting a character.
std::string utf8Prefix(const QString &text, std::size_t maxBytes);

} // namespace tagmoor::image
