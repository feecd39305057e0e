/*
 * Checks a path by file type, then real location, then read permission, and returns the first
 * reason to refuse it; the two public functions differ only in what a failed stat yields.
 */
#include "platform/SourceFile.h"

#include "platform/NativeFile.h"
#include "platform/NativePath.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace tagmoor {

namespace {

QString problem(const QString &path, bool missingIsOne)
{
    const QByteArray name = encodePath(path);
    struct stat st {};
    // An empty path skips stat, which leaves errno unset, so ENOENT is supplied for it.
    if (path.isEmpty() || ::stat(name.constData(), &st) != 0)
        return missingIsOne ? QString::fromLocal8Bit(std::strerror(path.isEmpty() ? ENOENT : errno)) : QString();
    if (!S_ISREG(st.st_mode))
        return S_ISDIR(st.st_mode) ? QStringLiteral("a folder, not a file")
                                   : QStringLiteral("not a regular file (a device, pipe or socket)");
    // Their files look regular but are made on reading (/proc/self/mem, ...).
    const QString real = canonicalPath(path);
    // The resolved path is compared, so a link into /proc is refused too; the trailing slash keeps
    // a folder such as /process out of the match.
    for (const char *root : {"/proc/", "/sys/", "/dev/"})
        if (real.startsWith(QLatin1String(root)))
            return QStringLiteral("a system file, not a media file");
    if (::access(name.constData(), R_OK) != 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    return {};
}

} // namespace

QString sourceFileProblem(const QString &path)
{
    return problem(path, true);
}

QString existingSourceFileProblem(const QString &path)
{
    return problem(path, false);
}

} // namespace tagmoor
