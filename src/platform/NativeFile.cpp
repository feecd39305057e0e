/*
 * Does file work through POSIX calls on the bytes that encodePath yields, so names that are not
 * valid UTF-8 stay reachable, and decodes the names that come back. Failures show only as false or
 * as default or empty results. openFile takes the descriptor route just for paths with carried
 * bytes and leaves the others to QFile.
 */
#include "platform/NativeFile.h"

#include "platform/NativePath.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tagmoor {

PathStatus pathStatus(const QString &path)
{
    struct stat st {};
    if (path.isEmpty() || ::stat(encodePath(path).constData(), &st) != 0)
        return {};
    return {true, S_ISREG(st.st_mode), S_ISDIR(st.st_mode), qint64(st.st_size)};
}

QString canonicalPath(const QString &path)
{
    if (path.isEmpty())
        return {};
    // With a null buffer realpath allocates the result, which must be released with free.
    char *resolved = ::realpath(encodePath(path).constData(), nullptr);
    if (!resolved)
        return {};
    const QString canonical = decodePath(resolved);
    std::free(resolved);
    return canonical;
}

bool openFile(QFile &file, const QString &path, QIODevice::OpenMode mode)
{
    if (!hasCarriedBytes(path)) {
        file.setFileName(path);
        return file.open(mode);
    }
    int flags = O_CLOEXEC;
    if (mode & QIODevice::WriteOnly) {
        flags |= (mode & QIODevice::ReadOnly) ? O_RDWR : O_WRONLY;
        flags |= O_CREAT;
        // As in QFile, WriteOnly alone empties the file, while ReadWrite, Append or ExistingOnly
        // keeps the content unless Truncate is given.
        if (mode & QIODevice::Truncate || !(mode & (QIODevice::Append | QIODevice::ReadOnly | QIODevice::ExistingOnly)))
            flags |= O_TRUNC;
        if (mode & QIODevice::Append)
            flags |= O_APPEND;
        if (mode & QIODevice::NewOnly)
            flags |= O_EXCL;
        if (mode & QIODevice::ExistingOnly)
            flags &= ~O_CREAT;
    } else {
        flags |= O_RDONLY;
    }
    const int fd = ::open(encodePath(path).constData(), flags, 0666);
    if (fd < 0)
        return false;
    // On success the QFile owns the descriptor; on failure it still has to be closed here.
    if (!file.open(fd, mode, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

bool makePath(const QString &folder)
{
    if (folder.isEmpty())
        return false;
    const QByteArray native = encodePath(absolutePathOf(folder));
    // Starts past the root slash: "/a/b/c" makes "/a", then "/a/b", and the full path after the
    // loop. Results are ignored because mkdir also fails on existing parents; the final check
    // decides.
    for (qsizetype slash = native.indexOf('/', 1); slash >= 0; slash = native.indexOf('/', slash + 1))
        ::mkdir(native.left(slash).constData(), 0777);
    ::mkdir(native.constData(), 0777);
    return pathStatus(folder).isFolder;
}

QList<FolderEntry> folderEntries(const QString &folder)
{
    QList<FolderEntry> entries;
    const QByteArray native = encodePath(folder);
    DIR *dir = ::opendir(native.constData());
    if (!dir)
        return entries;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArrayView name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        bool isFolder = entry->d_type == DT_DIR;
        // For a link d_type describes the link itself, and some file systems give no type, so both
        // are looked up with links followed; a dangling link counts as no folder.
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            struct stat st {};
            isFolder = ::fstatat(dirfd(dir), entry->d_name, &st, 0) == 0 && S_ISDIR(st.st_mode);
        }
        entries.append({decodePath(name), isFolder});
    }
    ::closedir(dir);
    std::sort(entries.begin(), entries.end(), [](const FolderEntry &a, const FolderEntry &b) {
        // Names that differ only in case are compared exactly, which fixes their order: "A" before
        // "a".
        const int folded = a.name.compare(b.name, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a.name < b.name;
    });
    return entries;
}

} // namespace tagmoor
