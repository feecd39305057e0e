/*
 * Turns an audio file into a new record by one of three routes chosen from its extension. All of
 * them begin with commonPart, which sets the type, names, file system facts and index facts. The
 * AIFF and metadata routes then apply a key table to the opened asset, while the third copies
 * entries from an information dictionary. A file that cannot be opened still gives a record with
 * the common facts, and artwork is set up to be read again from the file.
 */
#include "library/AudioMetadataReader.h"

#include "library/ArtworkReadBack.h"
#include "library/DateRule.h"
#include "library/FileFacts.h"
#include "library/MetadataKeyTable.h"
#include "library/ValueRules.h"
#include "model/FileTypes.h"
#include "platform/NativePath.h"

#include <QFileInfo>

namespace tagmoor::library {

AudioMetadataReader::AudioMetadataReader(MediaSources sources)
    : m_sources(std::move(sources))
{
}

// "Song.FLAC" is lowered to "flac" and goes to the dictionary reader; a path without an extension
// falls through to the metadata reader.
AudioReaderKind AudioMetadataReader::readerFor(const QString &path)
{
    const QString ext = pathExtension(path).toLower();
    if (ext == u"wav" || ext == u"flac" || ext == u"au")
        return AudioReaderKind::InfoDictionary;
    if (ext == u"aiff" || ext == u"aif")
        return AudioReaderKind::Aiff;
    return AudioReaderKind::Metadata;
}

IKImageItemPtr AudioMetadataReader::read(const QString &path) const
{
    switch (readerFor(path)) {
    case AudioReaderKind::InfoDictionary: return readSomeWAVAudioFileWithFilePath(path);
    case AudioReaderKind::Aiff: return readSomeAiffAudioFileWithFilePath(path);
    case AudioReaderKind::Metadata: break;
    }
    return readSomeMp3AudioFileWithFilePath(path);
}

// Both pointers may be null: without an asset the index lookup gets none, and without indexOut the
// index item is dropped after use. The item is moved out last, when its facts have already been
// applied.
IKImageItemPtr AudioMetadataReader::commonPart(const QString &path, const media::MediaAsset *asset,
                                               std::optional<media::MetadataIndexItem> *indexOut) const
{
    IKImageItemPtr record = makeImageItem();
    record->setFileType(QStringLiteral("Audio"));
    // Only the shown name goes through displayPath; the file path is stored unchanged, so the file
    // can still be found by it.
    record->setFileName(displayPath(QFileInfo(path).fileName()));
    record->setFilePath(path);
    applyFileSystemFacts(readFileSystemFacts(path, m_sources), *record);
    std::optional<media::MetadataIndexItem> index = m_sources.indexItem(path, asset);
    if (index)
        applyIndexFacts(*index, IndexUse::Audio, *record);
    if (indexOut)
        *indexOut = std::move(index);
    return record;
}

IKImageItemPtr AudioMetadataReader::readWithTable(const QString &path, const MetadataKeyTable &table) const
{
    const std::shared_ptr<const media::MediaAsset> asset = m_sources.openAsset(path);
    std::optional<media::MetadataIndexItem> index;
    IKImageItemPtr record = commonPart(path, asset.get(), &index);
    // With no asset there are no items for the table, so the index item kept from commonPart fills
    // in what it can. This is why the caller asks for it.
    if (isMissingAsset(asset.get())) {
        if (index)
            applyIndexFallback(*index, *record);
        return record;
    }
    table.apply(asset->metadata(), *record);
    // Must follow the table, which is what puts the artwork into the record.
    readArtworkBackByTable(*record, m_sources, path, table);
    return record;
}

IKImageItemPtr AudioMetadataReader::readSomeMp3AudioFileWithFilePath(const QString &path) const
{
    return readWithTable(path, MetadataKeyTable::mp3Audio());
}

IKImageItemPtr AudioMetadataReader::readSomeAiffAudioFileWithFilePath(const QString &path) const
{
    return readWithTable(path, MetadataKeyTable::aiffAudio());
}

IKImageItemPtr AudioMetadataReader::readSomeWAVAudioFileWithFilePath(const QString &path) const
{
    // This route opens an audio file rather than an asset and has no index fallback, hence the two
    // nulls.
    IKImageItemPtr record = commonPart(path, nullptr, nullptr);
    const std::unique_ptr<media::AudioFile> file = m_sources.openAudioFile(path);
    if (!file)
        return record;
    const std::optional<QVariantMap> info = file->infoDictionary();
    const QByteArray artwork = file->albumArtwork();
    // The picture is stored only if it decodes, and reading back is set up only then. This happens
    // before the dictionary check, so a file with a cover but no dictionary keeps its cover.
    if (!artwork.isEmpty()) {
        const Artwork picture = decodePicture(artwork);
        if (!picture.isNull()) {
            record->setFileImage(picture);
            readArtworkBackFromAudioFile(*record, m_sources, path);
        }
    }
    if (!info)
        return record;
    // Tells a missing key from an empty value: a missing one leaves the record's field alone,
    // while a present but empty one is still set. It dereferences info, so it may be called only
    // after the check above.
    auto text = [&](const char *key) -> std::optional<QString> {
        const auto it = info->constFind(QLatin1String(key));
        if (it == info->constEnd())
            return std::nullopt;
        return it->toString();
    };
    if (auto v = text("album")) record->setFileAblumName(*v);
    if (auto v = text("artist")) record->setFileArist(*v);
    if (auto v = text("title")) record->setFileTitle(*v);
    if (auto v = text("subtitle")) record->setFileSubTitle(*v);
    if (auto v = text("track number")) record->setFileAlbumArist(*v);
    // The recorded date is the one entry not stored directly; it goes through the date rule, which
    // receives the record itself.
    if (auto v = text("recorded date")) applyDateRule(*record, *v);
    if (auto v = text("year")) record->setFileReleasedYear(*v);
    if (auto v = text("copyright")) record->setFileCopyright(*v);
    if (auto v = text("composer")) record->setFileComposer(*v);
    if (auto v = text("comments")) record->setFileComments(*v);
    if (auto v = text("lyricist")) record->setFileLyricist(*v);
    if (auto v = text("album artist")) record->setFileBand(*v);
    if (auto v = text("publisher")) record->setFilePublisher(*v);
    if (auto v = text("genre")) record->setFileGenre(*v);
    if (auto v = text("disc")) record->setFileDisc(*v);
    if (auto v = text("lyrics")) record->setFileLyrics(*v);
    return record;
}

} // namespace tagmoor::library
