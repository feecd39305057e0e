#pragma once
// File steps of the writers over the media layer's file operations, each
// leaving either the old or the complete new file at the destination.

#include <QByteArray>
#include <QString>

#include <functional>

namespace tagmoor::writers {

// Copies source to destination, replacing an older destination. Copying a
// file onto itself succeeds without change.
bool copyReplacing(const QString &source, const QString &destination);

// Copies only when nothing stands at destination; true when a file stands there afterwards.
bool copyIfMissing(const QString &source, const QString &destination);

// Moves source onto destination, replacing it (across file systems too).
bool moveReplacing(const QString &source, const QString &destination);

// Puts a finished output beside its name in place, replacing an earlier output
// without the file system's flush (media::renameReplacing); not for replacing a source.
bool putOutputInPlace(const QString &finished, const QString &output);

// Lets write fill an empty temporary file beside output, then renames it onto
// output. Nothing changes at output when a step fails.
bool writtenOutput(const QString &output, const std::function<bool(const QString &temporary)> &write);

// Copies base into a temporary file beside output, lets edit change it, then
// renames it onto output. Nothing changes at output when a step fails.
bool editedCopy(const QString &base, const QString &output, const std::function<bool(const QString &copy)> &edit);

// Replaces the file at copy (a temporary file) with a copy of base, writable by its owner.
bool copyInto(const QString &base, const QString &copy);

// Writes data as a new file that takes path's name once complete (a link or
// file standing there is replaced, never written through); false with error.
bool writeNewFile(const QString &path, const QByteArray &data, QString *error);

// Creates the folder of path when missing.
bool ensureParentFolder(const QString &path);

} // namespace tagmoor::writers
