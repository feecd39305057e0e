#pragma once
// Merging given properties over an image's own.

#include "platform/image/PropertyValue.h"

namespace tagmoor::image {

// True for a group key ("{Exif}").
bool isGroupKey(const QString &key);

// given merged over base, key by key inside groups: a given key replaces the old
// value and leaves the group's other keys; a group (or key) set to null is removed;
// groups not named stay; a bare key at the top level that belongs to a group
// ("DateTimeOriginal") goes into that group (preferredGroup first, when it has the key).
PropertyDictionary mergeProperties(const PropertyDictionary &base, const PropertyDictionary &given,
                                   const QString &preferredGroup = {});

} // namespace tagmoor::image
