#pragma once
// ID3v2 frames as "id3/<frame>" items under their ID3v2.3 names, in tag order:
// text frames as text, COMM/USLT as their text (with language and description),
// APIC (also v2.2 PIC) as a dictionary {"data", "MIME", "picturetype",
// "description"}, URL frames as text, everything else as raw bytes.
// A v2.4 TDRC becomes TYER (its year) plus TRDA (the whole date when longer);
// ID3v1 fields map onto the same frame names.

#include "platform/media/MetadataItem.h"

namespace TagLib {
class String;
class StringList;
namespace ID3v1 { class Tag; }
namespace ID3v2 { class Tag; }
} // namespace TagLib

namespace tagmoor::media {

MetadataItemList id3v2Items(const TagLib::ID3v2::Tag &tag);
MetadataItemList id3v1Items(const TagLib::ID3v1::Tag &tag);

QString qstr(const TagLib::String &s);
// The values of one multi-valued tag (Vorbis, APE, ASF) in one text, as tag tools show them: "a, b".
QString joinedValues(const TagLib::StringList &values);

} // namespace tagmoor::media
