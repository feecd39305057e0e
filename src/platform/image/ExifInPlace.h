#pragma once
// In-place edits of a JPEG's Exif: text tags replaced by texts of the same stored
// length, the rest of the segment left byte for byte. This is the fast path of a
// date change; anything it cannot do goes to the Exiv2 rewrite.

#include "platform/image/PropertyValue.h"

#include <QByteArray>

#include <optional>
#include <vector>

namespace tagmoor::image {

struct ExifTextEdit {
    int ifd = 0;          // 0: IFD0, 1: Exif IFD, 2: GPS IFD
    quint16 tag = 0;
    QByteArray stored;    // the new value as stored: the text and its NUL
};

// The edits that writing changes (groups of properties, bare keys already in their
// groups) needs, or nullopt when some change is not a text of an Exif text tag
// (nulls, other groups, top-level keys, numbers).
std::optional<std::vector<ExifTextEdit>> exifTextEdits(const PropertyDictionary &changes);

// Applies edits to the first Exif APP1 segment of head (a JPEG's bytes before its
// first scan): a text of the stored length is written over the old one; other texts,
// and those whose bytes another tag or table also reads, go into a copy of their IFD
// appended to the segment (an Exif IFD, or a whole Exif segment, is created when
// missing), so that no stored offset moves. false, with head unchanged, when a tag is
// stored as no text, the GPS IFD is missing, a pointer to the Exif or GPS IFD is no
// single LONG, the structure is out of bounds or the segment would grow too long.
bool applyExifTextEdits(QByteArray &head, const std::vector<ExifTextEdit> &edits);

} // namespace tagmoor::image
