#pragma once
// Identifiers of metadata items that the readers match and the writers write,
// spelled in the media layer's key spaces ("<keySpace>/<key>", see
// platform/media/MetadataItem.h). Named identifiers stand for the framework
// constants of the same meaning; literal ones are used as text where matched.

#include <QString>

namespace tagmoor::library::ids {

// Common key space: items to write; readers never meet these.
inline const QString kCommonMake = QStringLiteral("comn/make");
inline const QString kCommonModel = QStringLiteral("comn/model");
inline const QString kCommonSoftware = QStringLiteral("comn/software");

// QuickTime metadata keys (moov/meta, mdta handler).
inline const QString kQuickTimeMetadataKeywords = QStringLiteral("mdta/com.apple.quicktime.keywords");
inline const QString kQuickTimeMetadataDirector = QStringLiteral("mdta/com.apple.quicktime.director");
inline const QString kQuickTimeMetadataPerformer = QStringLiteral("mdta/com.apple.quicktime.performer");
inline const QString kQuickTimeMetadataProducer = QStringLiteral("mdta/com.apple.quicktime.producer");
// QuickTime user data keywords atom.
inline const QString kQuickTimeUserDataKeywords = QStringLiteral("udta/%A9kwd");

// iTunes list items.
inline const QString kiTunesAlbum = QStringLiteral("itsk/%A9alb");
inline const QString kiTunesArtist = QStringLiteral("itsk/%A9ART");
inline const QString kiTunesPublisher = QStringLiteral("itsk/%A9pub");
inline const QString kiTunesCopyright = QStringLiteral("itsk/cprt");
inline const QString kiTunesUserComment = QStringLiteral("itsk/%A9cmt");
inline const QString kiTunesLyrics = QStringLiteral("itsk/%A9lyr");
inline const QString kiTunesComposer = QStringLiteral("itsk/%A9wrt");

// ID3v2 frames (v2.3 names).
inline const QString kID3AlbumTitle = QStringLiteral("id3/TALB");
inline const QString kID3OriginalArtist = QStringLiteral("id3/TOPE");
inline const QString kID3Publisher = QStringLiteral("id3/TPUB");
inline const QString kID3Copyright = QStringLiteral("id3/TCOP");
inline const QString kID3Comments = QStringLiteral("id3/COMM");
inline const QString kID3SubTitle = QStringLiteral("id3/TIT3");
inline const QString kID3Band = QStringLiteral("id3/TPE2");
inline const QString kID3Lyricist = QStringLiteral("id3/TEXT");
inline const QString kID3Composer = QStringLiteral("id3/TCOM");
inline const QString kID3TrackNumber = QStringLiteral("id3/TRCK");
inline const QString kID3RecordingDates = QStringLiteral("id3/TRDA");

} // namespace tagmoor::library::ids
