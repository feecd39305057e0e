/*
 * Builds the record of one video in layers: file system, index, then the container's duration,
 * tracks and metadata items, so a later source can replace an earlier value. The import mode
 * selects the index use and the key table, and whether tracks are described at all.
 */
#include "library/VideoMetadataReader.h"

#include "library/ArtworkReadBack.h"
#include "library/FileFacts.h"
#include "library/MetadataKeyTable.h"
#include "library/StreamDescriber.h"
#include "platform/NativePath.h"

#include <QFileInfo>
#include <cmath>

namespace tagmoor::library {

VideoMetadataReader::VideoMetadataReader(MediaSources sources)
    : m_sources(std::move(sources))
{
}

IKImageItemPtr VideoMetadataReader::read(const QString &path, ImportMode mode) const
{
    IKImageItemPtr record = makeImageItem();
    record->setFileType(QStringLiteral("Movie"));
    // Only the name is made displayable; filePath keeps the path as given, so the file can still
    // be opened by it.
    record->setFileName(displayPath(QFileInfo(path).fileName()));
    record->setFilePath(path);

    const FileSystemFacts facts = readFileSystemFacts(path, m_sources);
    applyFileSystemFacts(facts, *record);

    const std::shared_ptr<const media::MediaAsset> asset = m_sources.openAsset(path);
    // Asked before the asset is checked, so a file whose container cannot be opened still gets its
    // index facts.
    const std::optional<media::MetadataIndexItem> index = m_sources.indexItem(path, asset.get());
    if (index)
        applyIndexFacts(*index, mode == ImportMode::SingleFile ? IndexUse::SingleVideo : IndexUse::ScannedVideo,
                        *record);
    if (isMissingAsset(asset.get())) {
        if (index)
            applyIndexFallback(*index, *record);
        return record;
    }

    if (mode == ImportMode::SingleFile) {
        const media::MediaTime duration = asset->duration();
        // The asset's duration is held in single precision; an unknown one keeps the index's.
        if (duration.isValid()) {
            const float seconds = float(duration.seconds());
            setDuration(*record, seconds);
        }
        // Unknown duration or size goes in as 0 here, while the record's own duration stays
        // untouched.
        const float seconds = duration.isValid() ? float(duration.seconds()) : 0.0f;
        describeTracks(*asset, facts.size.value_or(0), seconds, *record);
    }

    const MetadataKeyTable &table =
        mode == ImportMode::SingleFile ? MetadataKeyTable::video() : MetadataKeyTable::videoFolderScan();
    table.apply(asset->metadata(), *record);
    readArtworkBackByTable(*record, m_sources, path, table);
    return record;
}

} // namespace tagmoor::library
