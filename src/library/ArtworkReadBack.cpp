/*
 * Replaces artwork that holds its bytes with artwork that carries a function for fetching them
 * again. Each function owns copies of the opener and the path, and yields an empty array if the
 * file no longer opens.
 */
#include "library/ArtworkReadBack.h"

#include "library/MetadataKeyTable.h"

namespace tagmoor::library {

namespace {

void readBack(IKImageItem &record, Artwork::Source source)
{
    const Artwork &artwork = record.fileImage();
    if (artwork.holdsBytes())
        record.setFileImage(artwork.readingBackFrom(std::move(source)));
}

} // namespace

void readArtworkBackByTable(IKImageItem &record, const MediaSources &sources, const QString &path,
                            const MetadataKeyTable &table)
{
    // The table is captured by reference and must outlive the artwork. A scratch record lets it
    // pick the picture by the same rules without touching the real record.
    readBack(record, [open = sources.openAsset, path, &table] {
        const std::shared_ptr<const media::MediaAsset> asset = open(path);
        if (isMissingAsset(asset.get()))
            return QByteArray();
        IKImageItem scratch;
        table.apply(asset->metadata(), scratch);
        return scratch.fileImage().encoded();
    });
}

void readArtworkBackFromAudioFile(IKImageItem &record, const MediaSources &sources, const QString &path)
{
    readBack(record, [open = sources.openAudioFile, path] {
        const std::unique_ptr<media::AudioFile> file = open(path);
        return file ? file->albumArtwork() : QByteArray();
    });
}

} // namespace tagmoor::library
