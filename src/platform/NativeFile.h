#pragma once
// File operations on QString paths that may carry bytes that are not UTF-8
// (NativePath.h). QFile, QFileInfo and QDir encode a path with
// QFile::encodeName, which turns a carried byte into U+FFFD's bytes, and QDir
// leaves such names out of its listings: these reach the real name.

#include <QFile>
#include <QList>
#include <QString>

namespace tagmoor {

struct PathStatus {
    bool exists = false;
    bool isFile = false;   // a regular file (a link followed)
    bool isFolder = false; // a folder (a link followed)
    qint64 size = 0;
};

PathStatus pathStatus(const QString &path);
// The absolute path with links and "." / ".." resolved; empty when it does not exist.
QString canonicalPath(const QString &path);
// Opens file on path as QFile::open(mode) would. For a path that carries
// bytes the file is opened by descriptor and its fileName() is empty.
bool openFile(QFile &file, const QString &path, QIODevice::OpenMode mode);

// Makes the folder and any missing parents (QDir::mkpath); true when it is a folder then.
bool makePath(const QString &folder);

struct FolderEntry {
    QString name;
    bool isFolder = false; // a link followed
};

// The entries of folder but "." and "..", hidden ones included, sorted by name
// ignoring case; empty when it cannot be read.
QList<FolderEntry> folderEntries(const QString &folder);

} // namespace tagmoor
