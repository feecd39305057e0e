#pragma once
// Which writer handles a file, chosen by its extension.

#include <QString>

namespace tagmoor::writers {

enum class WriterKind {
    Mp3,         // id3lib tag writer
    Flac,        // information dictionary of a copy
    AudioExport, // every other audio file
    MxfCopy,     // plain copy, no metadata
    Video,       // every other video file
    None,        // neither audio nor video: skipped
};

// Audio table first ("mp3", "flac" ignoring case), then the video table ("mxf").
WriterKind writerFor(const QString &path);

// Removals: MP3, other audio (FLAC included) and video; None otherwise.
enum class RemovalKind { Mp3, Audio, Video, None };
RemovalKind removalFor(const QString &path);

} // namespace tagmoor::writers
