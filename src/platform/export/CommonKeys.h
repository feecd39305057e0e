#pragma once
// Keys of the common key space ("comn") and where each is written in an
// MPEG-4 family file. The table in CommonKeys.cpp is the one place that maps
// common keys to native items; readers find them there under the native
// identifiers (for example "mdta/com.apple.quicktime.make" for make).

#include "platform/media/MetadataItem.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace tagmoor::media {

inline const QString kCommonKeyTitle = QStringLiteral("title");
inline const QString kCommonKeyCreator = QStringLiteral("creator");
inline const QString kCommonKeySubject = QStringLiteral("subject");       // keywords
inline const QString kCommonKeyDescription = QStringLiteral("description");
inline const QString kCommonKeyPublisher = QStringLiteral("publisher");
inline const QString kCommonKeyCreationDate = QStringLiteral("creationDate");
inline const QString kCommonKeyCopyrights = QStringLiteral("copyrights");
inline const QString kCommonKeyAlbumName = QStringLiteral("albumName");
inline const QString kCommonKeyAuthor = QStringLiteral("author");
inline const QString kCommonKeyArtist = QStringLiteral("artist");
inline const QString kCommonKeyArtwork = QStringLiteral("artwork");
inline const QString kCommonKeyMake = QStringLiteral("make");
inline const QString kCommonKeyModel = QStringLiteral("model");
inline const QString kCommonKeySoftware = QStringLiteral("software");
inline const QString kCommonKeyLocation = QStringLiteral("location");

// The native item for a common-key item (same value, data type and language);
// nullopt for a key without a native place.
std::optional<MetadataItem> nativeItemForCommon(const MetadataItem &item);
// The native item for an audio-file information item ("caaf/info-title" -> "itsk/%A9nam");
// nullopt when the MPEG-4 family has no place for it.
std::optional<MetadataItem> nativeItemForAudioInfo(const MetadataItem &item);

// The iTunes list item for an ID3 frame of the same meaning ("id3/TPE2" -> "itsk/aART");
// nullopt for a frame without one.
std::optional<MetadataItem> nativeItemForId3(const MetadataItem &item);

// Replaces common and audio-information items by their native items; items
// without a native place are left out and their identifiers added to dropped.
// ID3 frames become their iTunes items where no other item holds that place;
// the rest stay ID3 frames.
MetadataItemList resolveToNativeItems(const MetadataItemList &items, QStringList *dropped = nullptr);

} // namespace tagmoor::media
