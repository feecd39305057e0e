#pragma once
// Imported artwork reads its picture again from the file when it is needed
// (shown at full size, exported) instead of each record holding its bytes.

#include "library/MediaSources.h"
#include "model/IKImageItem.h"

namespace tagmoor::library {

class MetadataKeyTable;

// The record's artwork, taken by table from the file's items, reads back the same way.
void readArtworkBackByTable(IKImageItem &record, const MediaSources &sources, const QString &path,
                            const MetadataKeyTable &table);
// The record's artwork, the audio file's album artwork, reads back from the audio file.
void readArtworkBackFromAudioFile(IKImageItem &record, const MediaSources &sources, const QString &path);

} // namespace tagmoor::library
