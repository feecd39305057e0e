#pragma once
// An edit of Vorbis comments (FLAC, Ogg Vorbis, Opus) through TagLib: the
// fields it sets or removes, a new cover, and the values TagLib would drop
// given again as placeholders.

#include "writers/NativeTagWriter.h"

namespace TagLib {
namespace Ogg {
class XiphComment;
}
namespace FLAC {
class Picture;
}
} // namespace TagLib

namespace tagmoor::writers {

// The Vorbis comment (and TagLib property map) name of a field; null when it has none.
const char *vorbisFieldName(AudioField f);

// Sets and removes the edit's fields; ownPictures: the comments hold the
// pictures (Ogg), which a new cover replaces. FLAC keeps pictures in blocks of their own.
void applyVorbisEdit(TagLib::Ogg::XiphComment &xiph, const NativeTagEdit &edit, bool ownPictures);

// The fields holding values TagLib dropped (not UTF-8), given again with placeholders.
void carryVorbisBytes(TagLib::Ogg::XiphComment &xiph, const CarriedTagBytes &carried);

// A front cover as a FLAC picture, with the image's size and depth; the caller owns it.
TagLib::FLAC::Picture *flacPicture(const EncodedArtwork &art);

} // namespace tagmoor::writers
