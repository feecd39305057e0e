#pragma once
// The first two sources of every imported record: the file system (size,
// creation date) and the file-metadata index.

#include "library/MediaSources.h"
#include "model/IKImageItem.h"
#include "platform/media/MetadataIndex.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace tagmoor::library {

struct FileSystemFacts {
    std::optional<qint64> size;
    QDateTime created;  // invalid when the file system gives none
};

// The file's size and creation date; nothing for a path that does not exist.
FileSystemFacts readFileSystemFacts(const QString &path, const MediaSources &sources);

// fileSize (size text), fileCreateDate and fileCreateDateStr ("yyyy:MM:dd HH:mm:ss").
void applyFileSystemFacts(const FileSystemFacts &facts, IKImageItem &record);

enum class IndexUse {
    SingleVideo,  // also pixel size and audioDataRateStr
    ScannedVideo, // also pixel size
    Audio,
};

// Duration, kind, bit rate, sample rate and channels (each only when present).
void applyIndexFacts(const media::MetadataIndexItem &item, IndexUse use, IKImageItem &record);

// The index in place of an asset: duration (no text), display name, size, album,
// recording year and content creation date (fileCreateDateStr stays).
void applyIndexFallback(const media::MetadataIndexItem &item, IKImageItem &record);

// fileduration and fileduratStr from seconds (the text of the seconds cut to an integer).
void setDuration(IKImageItem &record, double seconds);

} // namespace tagmoor::library
