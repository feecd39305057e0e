#pragma once
// The photo property lists: what each export holds for one photo, which entry
// of a list a photo takes on import, and the groups an import gives it. Lists
// are outside input: every group and value is checked before it is used.

#include "platform/image/PropertyValue.h"

#include <QString>

#include <optional>
#include <span>

namespace tagmoor::photos {

enum class PhotoPlist { Tiff, Exif, ExifTiff, ExifGps, All, Current, Template };

struct PhotoPlistInfo {
    PhotoPlist list;
    const char *cliName;  // "exif-tiff"
    const char *fileName; // "ExportExifandTiffInfo.plist"; null for the current photo's list
};

std::span<const PhotoPlistInfo> photoPlistTable();
const PhotoPlistInfo &photoPlistInfo(PhotoPlist list);
std::optional<PhotoPlist> photoPlistNamed(const QString &cliName);

// One photo's entry in a keyed export: its TIFF or Exif group (empty when it has
// none), its Exif and TIFF (or GPS) groups under their keys, or all its properties.
image::PropertyDictionary exportEntry(PhotoPlist list, const image::PropertyDictionary &properties);

// The entry a photo named fileName takes from a keyed list: the one named after
// it, else the first dictionary in sorted key order; a list that is one photo's
// properties (the current photo's export) is its own entry. nullptr when none;
// *name says which entry was taken.
const image::PropertyDictionary *entryFor(const image::PropertyDictionary &list, const QString &fileName,
                                          QString *name = nullptr);

// The groups an import of list takes from entry, each checked (checkedGroup);
// empty when the entry holds none of them. Template lists have their own import.
image::PropertyDictionary importedGroups(PhotoPlist list, const image::PropertyDictionary &entry);

// The group's values that have a property's type: dates in EXIF colon form,
// coordinates in range, texts, numbers and arrays where the key wants them. A
// value that fails is left out with a log line.
image::PropertyDictionary checkedGroup(const QString &groupKey, const image::PropertyDictionary &values);

// The properties a photo is rewritten with: each imported group takes the place
// of the photo's own (keys it lacks removed), except for the keys that describe
// the picture itself (orientation, resolution, pixel size), which stay the photo's.
image::PropertyDictionary replacingGroups(const image::PropertyDictionary &groups,
                                          const image::PropertyDictionary &own);

} // namespace tagmoor::photos
