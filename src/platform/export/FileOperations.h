#pragma once
// File operations of the writers and tools: copy, move, remove, exists, and
// removal of extended attributes. Copies are written to a temporary file in
// the target's folder and renamed into place when complete.

#include <QString>

namespace tagmoor::media {

struct FileResult {
    bool ok = false;
    QString error;
};

// Copies source to target. With replace false an existing target makes it fail.
FileResult copyFile(const QString &source, const QString &target, bool replace = false);
// Moves source to target (rename, or copy and remove across file systems).
FileResult moveFile(const QString &source, const QString &target, bool replace = false);
// Removes a file; removing a missing file fails with an error text.
FileResult removeFile(const QString &path);
bool fileExists(const QString &path);

// Removes one extended attribute (no options). Error text "Error removing attribute <name>: <reason>".
FileResult removeExtendedAttribute(const QString &path, const QString &name);
// The attributes in which browsers and download tools record where a file came from.
QStringList downloadOriginAttributes();
// Removes every download-origin attribute the file has; fails (with the text above) when it had none.
FileResult removeDownloadOrigin(const QString &path);

} // namespace tagmoor::media
