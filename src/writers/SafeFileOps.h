#pragma once
// File steps of the writers, each leaving either the old or the complete new
// file at the destination: copies go through a temporary file in the
// destination's folder that is renamed into place.

#include <QString>

namespace tagmoor::writers {

// A temporary path next to destination (".name.XXXXXX.part"); created empty.
// Empty on failure.
QString makeTemporaryNear(const QString &destination);

// Copies source to destination through a temporary file; replaces an older
// destination. Copying a file onto itself succeeds without change.
bool copyReplacing(const QString &source, const QString &destination, QString *error = nullptr);

// Copies only when nothing stands at destination; true when a file stands there afterwards.
bool copyIfMissing(const QString &source, const QString &destination);

// Renames temporary onto destination (same folder); removes temporary on failure.
bool commitTemporary(const QString &temporary, const QString &destination, QString *error = nullptr);

// Creates the folder of path when missing.
bool ensureParentFolder(const QString &path);

} // namespace tagmoor::writers
