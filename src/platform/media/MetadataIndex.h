#pragma once
// File-metadata index (MDItem): attributes of a file, each possibly missing.
// Kind comes from the shared MIME database's description ("MPEG-4 video");
// the rest from a libavformat probe and the tags. A file that cannot be probed
// still gets kind, display name and size; a missing file gives std::nullopt.

#include <QDateTime>
#include <QString>
#include <optional>

namespace tagmoor::media {

class MediaAsset;

struct MetadataIndexItem {
    std::optional<double> durationSeconds;      // kMDItemDurationSeconds
    std::optional<QString> kind;                // kMDItemKind
    std::optional<qint64> audioBitRate;         // kMDItemAudioBitRate (bits per second)
    std::optional<qint64> audioSampleRate;      // kMDItemAudioSampleRate (Hz)
    std::optional<int> audioChannelCount;       // kMDItemAudioChannelCount
    std::optional<QString> displayName;         // kMDItemDisplayName
    std::optional<qint64> fsSize;               // kMDItemFSSize
    std::optional<int> pixelWidth;              // kMDItemPixelWidth
    std::optional<int> pixelHeight;             // kMDItemPixelHeight
    std::optional<QString> album;               // kMDItemAlbum
    std::optional<QDateTime> contentCreationDate; // kMDItemContentCreationDate
    std::optional<int> recordingYear;           // kMDItemRecordingYear
    std::optional<QDateTime> lastUsedDate;      // kMDItemLastUsedDate
};

class MetadataIndex
{
public:
    virtual ~MetadataIndex() = default;
    // MDItemCreate + MDItemCopyAttributes for path. asset: the file already opened
    // by the caller (read once, shared), or null to have the index open it.
    virtual std::optional<MetadataIndexItem> item(const QString &path, const MediaAsset *asset = nullptr) const = 0;
    // The real index (libavformat probe, TagLib, QMimeDatabase).
    static const MetadataIndex &system();
};

} // namespace tagmoor::media
