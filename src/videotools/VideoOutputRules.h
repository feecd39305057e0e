#pragma once
// Where the video tools write: output folders (with the mirrored folder after
// a folder import), output names and output file types by extension.

#include <QString>

namespace tagmoor::videotools {

// Container of an export's output file.
enum class OutputFileType { None, QuickTimeMovie, MPEG4, AppleM4V, AppleM4A };

// Output type by the output's extension, ignoring case: mp4 and mpeg MPEG4,
// m4v AppleM4V, mov QuickTimeMovie, anything else None (no type set).
OutputFileType outputTypeForExtension(const QString &extension);

// Folder-import state of the library: whether the last import was a folder,
// and the parent of that folder (the import root).
struct ImportRoot {
    bool folderImport = false;
    QString rootPath;
};

// The folder of a conversion or compression output for sourcePath. Normally
// storageFolder; after a folder import the storage folder followed by the
// source's folder with the import root removed. A source outside the import
// root (or one whose mirrored folder would leave the storage folder) is
// written into the storage folder itself.
QString mirroredOutputFolder(const QString &storageFolder, const QString &sourcePath,
                             const ImportRoot &root);

// The source's file name without its last extension ("a.b.mov" -> "a.b").
QString baseNameOf(const QString &fileName);
// folder + "/" + name, without doubling a trailing slash of folder.
QString joinPath(const QString &folder, const QString &name);

// True when both paths name the same file (resolving links when they exist).
bool isSameFile(const QString &a, const QString &b);

} // namespace tagmoor::videotools
