#pragma once
// The platform services the readers consult, gathered so that tests can stand
// in a synthetic asset, index or audio file for a real one.

#include "platform/media/AudioFile.h"
#include "platform/media/MediaAsset.h"
#include "platform/media/MetadataIndex.h"

#include <QDateTime>
#include <functional>
#include <memory>

namespace tagmoor::library {

struct MediaSources {
    std::function<std::shared_ptr<const media::MediaAsset>(const QString &path)> openAsset;
    // asset: the file as the reader opened it (null when it opened none).
    std::function<std::optional<media::MetadataIndexItem>(const QString &path, const media::MediaAsset *asset)>
        indexItem;
    std::function<std::unique_ptr<media::AudioFile>(const QString &path)> openAudioFile;
    // The file system's creation date (nullopt when the file cannot be examined).
    std::function<std::optional<QDateTime>(const QString &path)> creationDate;

    // The real media layer.
    static MediaSources system();
    // The real media layer without the file-metadata index: only what the files hold.
    static MediaSources withoutIndex();
};

// Whether an opened asset stands for "no asset could be made": nothing readable at all.
bool isMissingAsset(const media::MediaAsset *asset);

} // namespace tagmoor::library
