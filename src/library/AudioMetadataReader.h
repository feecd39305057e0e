#pragma once
// The three audio readers, chosen by extension: the information dictionary
// reader (wav, flac, au), the AIFF reader (aiff, aif) and the metadata reader
// for every other audio extension.

#include "library/MediaSources.h"
#include "model/IKImageItem.h"

namespace tagmoor::library {

enum class AudioReaderKind {
    InfoDictionary,  // readSomeWAVAudioFileWithFilePath
    Aiff,            // readSomeAiffAudioFileWithFilePath
    Metadata,        // readSomeMp3AudioFileWithFilePath
};

class AudioMetadataReader
{
public:
    explicit AudioMetadataReader(MediaSources sources = MediaSources::system());

    // The reader for a path's extension, compared ignoring case.
    static AudioReaderKind readerFor(const QString &path);

    // A new "Audio" record for path by the reader of its extension; never null.
    IKImageItemPtr read(const QString &path) const;

    IKImageItemPtr readSomeWAVAudioFileWithFilePath(const QString &path) const;
    IKImageItemPtr readSomeAiffAudioFileWithFilePath(const QString &path) const;
    IKImageItemPtr readSomeMp3AudioFileWithFilePath(const QString &path) const;

private:
    // asset: the file as opened for its items, shared with the index (null: none opened).
    IKImageItemPtr commonPart(const QString &path, const media::MediaAsset *asset,
                              std::optional<media::MetadataIndexItem> *indexOut) const;
    IKImageItemPtr readWithTable(const QString &path, const class MetadataKeyTable &table) const;

    MediaSources m_sources;
};

} // namespace tagmoor::library
