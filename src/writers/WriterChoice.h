#pragma once
// Which writer handles a file, by its extension alone: the format table's
// answer (writers/FileFormat.h), where every row of one extension has the
// same writer.

#include "writers/FileFormat.h"

#include <QString>

namespace tagmoor::writers {

// MP3 and FLAC by name (ignoring case), other audio, MXF, other video; None otherwise.
WriterKind writerFor(const QString &path);

// The writer a removal goes through: the MP3 writer, the audio writer (FLAC
// included) or the video writer (MXF included).
enum class RemovalKind { Mp3, Audio, Video, None };

// Removals: MP3, other audio (FLAC included) and video (MXF included); None otherwise.
RemovalKind removalFor(const QString &path);

} // namespace tagmoor::writers
