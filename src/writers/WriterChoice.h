#pragma once
// Which writer handles a file, by its extension alone: the format table's
// answer (writers/FileFormat.h), where every row of one extension has the
// same writer.

#include "writers/FileFormat.h"

#include <QString>

namespace tagmoor::writers {

// MP3 and FLAC by name (ignoring case), other audio, MXF, other video; None otherwise.
WriterKind writerFor(const QString &path);

// Removals: MP3, other audio (FLAC included) and video (MXF included); None otherwise.
RemovalKind removalFor(const QString &path);

} // namespace tagmoor::writers
