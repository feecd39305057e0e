#include "platform/export/CommonKeys.h"

#include <QSet>

namespace tagmoor::media {

namespace {

struct NativePlace {
    const char *from;     // common key, or audio-information key
    const char *keySpace; // native key space
    const char *key;      // native key
};

// Common key space -> native place in an MPEG-4 family file.
constexpr NativePlace kCommonPlaces[] = {
    {"make", "mdta", "com.apple.quicktime.make"},
    {"model", "mdta", "com.apple.quicktime.model"},
    {"software", "mdta", "com.apple.quicktime.software"},
    {"publisher", "mdta", "com.apple.quicktime.publisher"},
    {"copyrights", "mdta", "com.apple.quicktime.copyright"},
    {"subject", "mdta", "com.apple.quicktime.keywords"},
    {"description", "mdta", "com.apple.quicktime.description"},
    {"creationDate", "mdta", "com.apple.quicktime.creationdate"},
    {"author", "mdta", "com.apple.quicktime.author"},
    {"creator", "mdta", "com.apple.quicktime.artist"},
    {"location", "mdta", "com.apple.quicktime.location.ISO6709"},
    {"artwork", "itsk", "covr"},
    {"title", "itsk", "%A9nam"},
    {"artist", "itsk", "%A9ART"},
    {"albumName", "itsk", "%A9alb"},
};

// Audio-file information keys (AIFF text chunks) -> iTunes list items.
constexpr NativePlace kAudioInfoPlaces[] = {
    {"info-title", "itsk", "%A9nam"},       {"info-artist", "itsk", "%A9ART"},
    {"info-album", "itsk", "%A9alb"},       {"info-year", "itsk", "%A9day"},
    {"info-comments", "itsk", "%A9cmt"},    {"info-composer", "itsk", "%A9wrt"},
    {"info-copyright", "itsk", "cprt"},     {"info-genre", "itsk", "%A9gen"},
    {"info-track%20number", "itsk", "trkn"}, {"info-lyricist", "itsk", "%A9lyr"},
};

// ID3 frames with an iTunes list item of the same meaning: written there, so
// that readers of MPEG-4 files find them (an ID32 box is read by few).
constexpr NativePlace kId3Places[] = {
    {"TIT2", "itsk", "%A9nam"}, {"TPE1", "itsk", "%A9ART"}, {"TALB", "itsk", "%A9alb"},
    {"TPE2", "itsk", "aART"},   {"TCOM", "itsk", "%A9wrt"}, {"TCON", "itsk", "%A9gen"},
    {"TYER", "itsk", "%A9day"}, {"TDRC", "itsk", "%A9day"}, {"TRCK", "itsk", "trkn"},
    {"TPOS", "itsk", "disk"},   {"TCOP", "itsk", "cprt"},   {"COMM", "itsk", "%A9cmt"},
    {"USLT", "itsk", "%A9lyr"}, {"TEXT", "itsk", "%A9lyr"}, {"TIT3", "itsk", "%A9st3"},
    {"TPUB", "itsk", "%A9pub"}, {"TIT1", "itsk", "%A9grp"}, {"TSSE", "itsk", "%A9too"},
    {"TBPM", "itsk", "tmpo"},
};

template<size_t N>
std::optional<MetadataItem> lookUp(const NativePlace (&table)[N], const MetadataItem &item)
{
    for (const NativePlace &p : table) {
        if (item.key != QLatin1String(p.from))
            continue;
        MetadataItem native = item;
        native.keySpace = QString::fromLatin1(p.keySpace);
        native.key = QString::fromLatin1(p.key);
        return native;
    }
    return std::nullopt;
}

} // namespace

std::optional<MetadataItem> nativeItemForCommon(const MetadataItem &item)
{
    return lookUp(kCommonPlaces, item);
}

std::optional<MetadataItem> nativeItemForAudioInfo(const MetadataItem &item)
{
    return lookUp(kAudioInfoPlaces, item);
}

std::optional<MetadataItem> nativeItemForId3(const MetadataItem &item)
{
    // A described comment ("iTunNORM", "iTunSMPB"...) is data of some program, not the comment.
    if (!item.description.isEmpty() && (item.key == QLatin1String("COMM") || item.key == QLatin1String("USLT")))
        return std::nullopt;
    return lookUp(kId3Places, item);
}

MetadataItemList resolveToNativeItems(const MetadataItemList &items, QStringList *dropped)
{
    MetadataItemList out;
    QList<qsizetype> fromId3; // positions in out of items that were ID3 frames
    for (const MetadataItem &item : items) {
        std::optional<MetadataItem> native = item;
        if (item.keySpace == kKeySpaceCommon)
            native = nativeItemForCommon(item);
        else if (item.keySpace == kKeySpaceAudioFile)
            native = nativeItemForAudioInfo(item);
        if (native && item.keySpace == kKeySpaceID3)
            fromId3.append(out.size());
        if (native)
            out.append(*native);
        else if (dropped)
            dropped->append(item.identifier());
    }
    // An ID3 frame takes its iTunes item only where no other item of the list
    // (nor an earlier frame) has it; otherwise it stays an ID3 frame.
    QSet<QString> taken;
    for (qsizetype i = 0; i < out.size(); ++i)
        if (!fromId3.contains(i))
            taken.insert(out[i].identifier());
    for (const qsizetype i : fromId3) {
        const std::optional<MetadataItem> native = nativeItemForId3(out[i]);
        if (native && !taken.contains(native->identifier())) {
            taken.insert(native->identifier());
            out[i] = *native;
        }
    }
    return out;
}

} // namespace tagmoor::media
