#pragma once
// Identifiers of the metadata items our readers produce, for the items the
// media framework names by constant: ID3 frames under their v2.3 names,
// iTunes list atoms, QuickTime metadata keys and user-data atoms.
// The common identifiers ("comn/...") stand for a meaning across key spaces;
// the readers never produce them (see MetadataItem.h).

#include <QString>

namespace tagmoor::media::ids {

// Common key space
inline const QString kCommonMake = QStringLiteral("comn/make");
inline const QString kCommonModel = QStringLiteral("comn/model");
inline const QString kCommonSoftware = QStringLiteral("comn/software");

// ID3
inline const QString kID3AlbumTitle = QStringLiteral("id3/TALB");
inline const QString kID3LeadPerformer = QStringLiteral("id3/TPE1");
inline const QString kID3OriginalArtist = QStringLiteral("id3/TOPE");
inline const QString kID3Band = QStringLiteral("id3/TPE2");
inline const QString kID3Title = QStringLiteral("id3/TIT2");
inline const QString kID3SubTitle = QStringLiteral("id3/TIT3");
inline const QString kID3Publisher = QStringLiteral("id3/TPUB");
inline const QString kID3Copyright = QStringLiteral("id3/TCOP");
inline const QString kID3Comments = QStringLiteral("id3/COMM");
inline const QString kID3Lyricist = QStringLiteral("id3/TEXT");
inline const QString kID3Composer = QStringLiteral("id3/TCOM");
inline const QString kID3TrackNumber = QStringLiteral("id3/TRCK");
inline const QString kID3Year = QStringLiteral("id3/TYER");
inline const QString kID3RecordingDates = QStringLiteral("id3/TRDA");
inline const QString kID3AttachedPicture = QStringLiteral("id3/APIC");

// iTunes list
inline const QString kiTunesAlbum = QStringLiteral("itsk/%A9alb");
inline const QString kiTunesArtist = QStringLiteral("itsk/%A9ART");
inline const QString kiTunesSongName = QStringLiteral("itsk/%A9nam");
inline const QString kiTunesPublisher = QStringLiteral("itsk/%A9pub");
inline const QString kiTunesCopyright = QStringLiteral("itsk/cprt");
inline const QString kiTunesUserComment = QStringLiteral("itsk/%A9cmt");
inline const QString kiTunesLyrics = QStringLiteral("itsk/%A9lyr");
inline const QString kiTunesComposer = QStringLiteral("itsk/%A9wrt");
inline const QString kiTunesDirector = QStringLiteral("itsk/%A9dir");
inline const QString kiTunesCoverArt = QStringLiteral("itsk/covr");
inline const QString kiTunesTrackNumber = QStringLiteral("itsk/trkn");
inline const QString kiTunesReleaseDate = QStringLiteral("itsk/%A9day");
inline const QString kiTunesAlbumArtist = QStringLiteral("itsk/aART");

// QuickTime metadata keys
inline const QString kQuickTimeMetadataKeywords = QStringLiteral("mdta/com.apple.quicktime.keywords");
inline const QString kQuickTimeMetadataDirector = QStringLiteral("mdta/com.apple.quicktime.director");
inline const QString kQuickTimeMetadataPerformer = QStringLiteral("mdta/com.apple.quicktime.performer");
inline const QString kQuickTimeMetadataProducer = QStringLiteral("mdta/com.apple.quicktime.producer");
inline const QString kQuickTimeMetadataMake = QStringLiteral("mdta/com.apple.quicktime.make");
inline const QString kQuickTimeMetadataModel = QStringLiteral("mdta/com.apple.quicktime.model");
inline const QString kQuickTimeMetadataSoftware = QStringLiteral("mdta/com.apple.quicktime.software");
inline const QString kQuickTimeMetadataCreationDate = QStringLiteral("mdta/com.apple.quicktime.creationdate");
inline const QString kQuickTimeMetadataLocationISO6709 = QStringLiteral("mdta/com.apple.quicktime.location.ISO6709");

// QuickTime user data ('kywd' written as plain words) and 3GPP boxes
inline const QString kQuickTimeUserDataKeywords = QStringLiteral("udta/kywd");
inline const QString kQuickTimeUserDataCreationDate = QStringLiteral("udta/date");
// Camera and encoder user data: make, model, software
inline const QString kQuickTimeUserDataMake = QStringLiteral("udta/%A9mak");
inline const QString kQuickTimeUserDataModel = QStringLiteral("udta/%A9mod");
inline const QString kQuickTimeUserDataSoftware = QStringLiteral("udta/%A9swr");
inline const QString kISOUserDataDate = QStringLiteral("uiso/date");
inline const QString kISOUserDataLocation = QStringLiteral("uiso/loci");
inline const QString kISOUserDataDescription = QStringLiteral("uiso/dscp");
inline const QString kISOUserDataKeywords = QStringLiteral("uiso/kywd");

} // namespace tagmoor::media::ids
