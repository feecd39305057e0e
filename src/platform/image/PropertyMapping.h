#pragma once
// Where property keys live in Exiv2: the group and key of an Exiv2 datum, and back.

#include <QString>

#include <optional>
#include <string>

namespace tagmoor::image {

struct MappedKey {
    QString group; // group key, e.g. "{Exif}"
    QString name;  // key inside the group
};

// The group and key of an Exif datum (by Exiv2 group and tag name), nullopt when the
// datum is not shown in the properties (layout tags, pointers, blobs).
std::optional<MappedKey> mapExifKey(const std::string &groupName, const std::string &tagName, unsigned tag);
// The group and key of an IPTC dataset ("Iptc.Application2.Keywords" -> {IPTC} Keywords).
std::optional<MappedKey> mapIptcKey(const std::string &record, const std::string &tagName);
// The group and key of an XMP property that the properties show ({ExifAux}).
std::optional<MappedKey> mapXmpKey(const std::string &prefix, const std::string &propertyName);

// The Exiv2 key that stores group/name when it is written, nullopt when the key is
// not writable (layout, DNG and maker-note tags, unknown names).
std::optional<std::string> exiv2KeyFor(const QString &group, const QString &name);

// True for TIFF-group keys that describe the file's layout and are never written.
bool isTiffLayoutKey(const QString &name);

// The group of a bare key given at the top level of a property dictionary
// ("DateTimeOriginal" -> {Exif}); empty when it names no group's key.
QString groupOfBareKey(const QString &name, const QString &preferredGroup = {});

// The maker-note group key for an Exiv2 maker group name ("Canon", "CanonCs" -> {MakerCanon}).
QString makerGroupKey(const std::string &exiv2Group);

} // namespace tagmoor::image
