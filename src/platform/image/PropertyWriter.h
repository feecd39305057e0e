#pragma once
// Writes the difference between two property dictionaries into an Exiv2 image's
// metadata: changed keys are set, missing keys and groups are erased. Tags that no
// property shows (layout, maker notes, XMP) stay as they are unless their group goes.

#include "platform/image/PropertyValue.h"

namespace Exiv2 {
class Image;
}

namespace tagmoor::image {

struct WriteOutcome {
    bool ok = true;
    bool removeJfif = false; // the {JFIF} group went: drop the JPEG's APP0 segment
    bool xmpChanged = false; // else the XMP packet is written back as it was
    QStringList skipped;     // "group/key" that could not be written
};

// True when writing after over before edits XMP (a group removed, {ExifAux} changed):
// then image's XMP must have been read.
bool changesNeedXmp(const PropertyDictionary &before, const PropertyDictionary &after);

// True when given sets a value whose XMP copy xmpPacket holds and the write keeps in
// step (the capture dates, the GPS group): an edit that bypasses the XMP must not run.
bool touchesXmpCopies(const PropertyDictionary &given, const QByteArray &xmpPacket);

// before: the properties read from image; after: the wanted ones.
WriteOutcome writePropertyChanges(Exiv2::Image &image, const PropertyDictionary &before,
                                  const PropertyDictionary &after);

} // namespace tagmoor::image
