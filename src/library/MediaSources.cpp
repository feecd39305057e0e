/*
 * Binds the four hooks used by the readers to the real media layer, and derives the variant
 * without an index by replacing one of them.
 */
#include "library/MediaSources.h"

#include "platform/PosixFileDates.h"

namespace tagmoor::library {

MediaSources MediaSources::system()
{
    MediaSources sources;
    sources.openAsset = [](const QString &path) { return media::MediaAsset::open(path); };
    sources.indexItem = [](const QString &path, const media::MediaAsset *asset) {
        return media::MetadataIndex::system().item(path, asset);
    };
    sources.openAudioFile = [](const QString &path) {
        return media::AudioFile::open(path, media::AudioFile::Read);
    };
    sources.creationDate = [](const QString &path) {
        // Built on the first call and shared by later ones; the language makes this initialisation
        // safe when several threads arrive together.
        static const PosixFileDates dates;
        return dates.creationDate(path);
    };
    return sources;
}

MediaSources MediaSources::withoutIndex()
{
    MediaSources sources = system();
    sources.indexItem = [](const QString &, const media::MediaAsset *) {
        return std::optional<media::MetadataIndexItem>();
    };
    return sources;
}

bool isMissingAsset(const media::MediaAsset *asset)
{
    // An unreadable asset that still yields metadata or tracks does not count as missing.
    return !asset || (!asset->isReadable() && asset->metadata().isEmpty() && asset->tracks().isEmpty());
}

} // namespace tagmoor::library
