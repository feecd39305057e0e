#pragma once
// Key spaces and keys of the items the writers build, in the media layer's
// spelling (identifier = key space + "/" + key). Common-space items ("comn")
// stand for the framework's common keys; the export places them in the
// container's own boxes.

#include "platform/media/MetadataItem.h"

#include <QString>

namespace tagmoor::writers::keys {

struct Key {
    const char *keySpace;
    const char *key;
    QString identifier() const { return QLatin1String(keySpace) + QLatin1Char('/') + QLatin1String(key); }
};

// iTunes list
inline constexpr Key kTitle{"itsk", "%A9nam"};
inline constexpr Key kAlbum{"itsk", "%A9alb"};
inline constexpr Key kArtist{"itsk", "%A9ART"};
inline constexpr Key kTrackSubTitle{"itsk", "%A9st3"};
inline constexpr Key kTrackNumber{"itsk", "trkn"};
inline constexpr Key kComposer{"itsk", "%A9wrt"};
inline constexpr Key kReleaseDate{"itsk", "%A9day"};
inline constexpr Key kUserComment{"itsk", "%A9cmt"};
inline constexpr Key kLyrics{"itsk", "%A9lyr"};
inline constexpr Key kCoverArt{"itsk", "covr"};
inline constexpr Key kAlbumArtist{"itsk", "aART"};
inline constexpr Key kGenre{"itsk", "%A9gen"};
inline constexpr Key kDiscNumber{"itsk", "disk"};
// No iTunes atom holds the lyricist: a free-form item, as tag editors write it.
inline constexpr Key kLyricist{"itsk", "LYRICIST"};
// QuickTime metadata keys
inline constexpr Key kDirector{"mdta", "com.apple.quicktime.director"};
inline constexpr Key kPerformer{"mdta", "com.apple.quicktime.performer"};
inline constexpr Key kProducer{"mdta", "com.apple.quicktime.producer"};
inline constexpr Key kQuickTimeKeywords{"mdta", "com.apple.quicktime.keywords"};
inline constexpr Key kQuickTimeCreationDate{"mdta", "com.apple.quicktime.creationdate"};
inline constexpr Key kQuickTimeLocation{"mdta", "com.apple.quicktime.location.ISO6709"};
// Common keys
inline constexpr Key kMake{"comn", "make"};
inline constexpr Key kModel{"comn", "model"};
inline constexpr Key kSoftware{"comn", "software"};
inline constexpr Key kPublisher{"comn", "publisher"};
inline constexpr Key kCopyrights{"comn", "copyrights"};
inline constexpr Key kSubject{"comn", "subject"};
inline constexpr Key kDescription{"comn", "description"};
inline constexpr Key kArtwork{"comn", "artwork"};
inline constexpr Key kCreationDate{"comn", "creationDate"};
// 3GPP and QuickTime user data
inline constexpr Key kIsoDate{"uiso", "date"};
inline constexpr Key kIsoLocation{"uiso", "loci"};
inline constexpr Key kIsoKeywordList{"uiso", "kywd"};
inline constexpr Key kUserDataDate{"udta", "date"};
inline constexpr Key kUserDataLocation{"udta", "%A9xyz"};

// An item of the key with the given value (and data type, if any).
inline media::MetadataItem makeItem(const Key &k, const QVariant &value, const QString &dataType = {})
{
    media::MetadataItem item;
    item.keySpace = QLatin1String(k.keySpace);
    item.key = QLatin1String(k.key);
    item.value = value;
    item.dataType = dataType;
    return item;
}

} // namespace tagmoor::writers::keys
