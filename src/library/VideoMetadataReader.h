#pragma once
// The video record: file system, metadata index, container (tracks and
// duration, single files only), metadata items by key table, index fallback.

#include "library/MediaSources.h"
#include "model/IKImageItem.h"

namespace tagmoor::library {

enum class ImportMode {
    SingleFile,  // a path given to the import itself
    FolderScan,  // a file met while scanning a folder
};

class VideoMetadataReader
{
public:
    explicit VideoMetadataReader(MediaSources sources = MediaSources::system());

    // A new "Movie" record for path; never null, whatever could not be read stays empty.
    IKImageItemPtr read(const QString &path, ImportMode mode) const;

private:
    MediaSources m_sources;
};

} // namespace tagmoor::library
