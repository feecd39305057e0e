#include "platform/export/CommonKeys.h"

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

MetadataItemList resolveToNativeItems(const MetadataItemList &items, QStringList *dropped)
{
    MetadataItemList out;
    for (const MetadataItem &item : items) {
        std::optional<MetadataItem> native = item;
        if (item.keySpace == kKeySpaceCommon)
            native = nativeItemForCommon(item);
        else if (item.keySpace == kKeySpaceAudioFile)
            native = nativeItemForAudioInfo(item);
        if (native)
            out.append(*native);
        else if (dropped)
            dropped->append(item.identifier());
    }
    return out;
}

} // namespace tagmoor::media
