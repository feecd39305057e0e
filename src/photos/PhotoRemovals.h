#pragma once
// The five removal commands: which groups each sets to null, and what it shows
// in the file viewer afterwards.

#include "platform/image/PropertyValue.h"

#include <QString>

#include <optional>
#include <span>

namespace tagmoor::photos {

enum class PhotoRemoval { Iptc, Exif, Gps, ExifAndGps, All };

struct PhotoRemovalInfo {
    PhotoRemoval removal;
    const char *name; // command-line word: "iptc", "exif", "gps", "exif-gps", "all"
    bool revealEach;
    bool openFolderAtEnd;
};

std::span<const PhotoRemovalInfo> photoRemovalTable();
const PhotoRemovalInfo &photoRemovalInfo(PhotoRemoval removal);
std::optional<PhotoRemoval> photoRemovalNamed(const QString &name);

// The image properties of a removal over the photo's own.
image::PropertyDictionary removalProperties(PhotoRemoval removal, const image::PropertyDictionary &own);

} // namespace tagmoor::photos
