/*
 * Wraps system calls so that a failure comes back as a FileResult with a readable text, mostly
 * taken from errno. copyFile() fills a TemporaryOutput and commits it only after the full length
 * was copied; moveFile() renames, and across file systems falls back to copyFile() followed by
 * removeFile(). Paths reach the system calls through encodePath().
 */
#include "platform/export/FileOperations.h"

#include "platform/NativeFile.h"
#include "platform/NativePath.h"
#include "platform/SourceFile.h"
#include "platform/export/FileCopy.h"
#include "platform/export/TemporaryOutput.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace tagmoor::media {

namespace {
QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}
} // namespace

FileResult copyFile(const QString &source, const QString &target, bool replace)
{
    if (const QString problem = sourceFileProblem(source); !problem.isEmpty())
        return {false, QStringLiteral("%1 cannot be read as a source: %2").arg(source, problem)};
    const int in = ::open(encodePath(source).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return {false, QStringLiteral("The file %1 could not be opened: %2").arg(source, systemError())};
    struct stat st {};
    ::fstat(in, &st);
    // Checked on the open descriptor, so it concerns the very file that will be read.
    if (!S_ISREG(st.st_mode)) {
        ::close(in);
        return {false, QStringLiteral("%1 is not a file.").arg(source)};
    }
    // An early answer that spares a useless copy; the target may still appear meanwhile, so
    // commit() is given replace as well.
    if (!replace && pathStatus(target).exists) {
        ::close(in);
        return {false, QStringLiteral("A file already exists at %1.").arg(target)};
    }
    TemporaryOutput temp(target);
    if (!temp.isValid()) {
        ::close(in);
        return {false, temp.error()};
    }
    const int out = openEmptyForWriting(temp.path());
    bool ok = out >= 0;
    QString error;
    if (ok) {
        FileCopier copier(in, out);
        // The length is the size at opening. Should the source shrink during the copy, copyRange()
        // fails with "the source ended early"; bytes appended later are left out.
        ok = copier.copyRange(0, quint64(st.st_size));
        error = copier.error();
        ::close(out);
    }
    ::close(in);
    if (!ok)
        return {false, QStringLiteral("Copying %1 failed: %2").arg(source, error)};
    if (!temp.commit(replace))
        return {false, temp.error()};
    return {true, {}};
}

FileResult moveFile(const QString &source, const QString &target, bool replace)
{
    if (!pathStatus(source).isFile)
        return {false, QStringLiteral("%1 is not a file.").arg(source)};
    const QByteArray from = encodePath(source), to = encodePath(target);
    // RENAME_NOREPLACE checks and renames in one step, so a target made by another program in
    // between is not overwritten.
    const int rc = replace ? ::rename(from.constData(), to.constData())
                           : ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE);
    if (rc == 0)
        return {true, {}};
    if (errno != EXDEV)
        return {false, errno == EEXIST ? QStringLiteral("A file already exists at %1.").arg(target)
                                       : QStringLiteral("Moving %1 failed: %2").arg(source, systemError())};
    // A rename cannot cross file systems. The source goes only after the copy is in place; if
    // removing it fails, the move reports failure while both files exist.
    FileResult copied = copyFile(source, target, replace);
    if (!copied.ok)
        return copied;
    return removeFile(source);
}

FileResult removeFile(const QString &path)
{
    if (::unlink(encodePath(path).constData()) != 0)
        return {false, QStringLiteral("Removing %1 failed: %2").arg(path, systemError())};
    return {true, {}};
}

bool fileExists(const QString &path)
{
    return pathStatus(path).exists;
}

FileResult removeExtendedAttribute(const QString &path, const QString &name)
{
    if (::removexattr(encodePath(path).constData(), name.toUtf8().constData()) != 0)
        return {false, QStringLiteral("Error removing attribute %1: %2").arg(name, systemError())};
    return {true, {}};
}

QStringList downloadOriginAttributes()
{
    return {QStringLiteral("user.xdg.origin.url"), QStringLiteral("user.xdg.referrer.url"),
            QStringLiteral("user.com.apple.metadata:kMDItemWhereFroms")};
}

FileResult removeDownloadOrigin(const QString &path)
{
    // One removed attribute is enough for success, because removing one that the file lacks counts
    // as a failure.
    bool removed = false;
    FileResult last{false, {}};
    for (const QString &name : downloadOriginAttributes()) {
        last = removeExtendedAttribute(path, name);
        removed = removed || last.ok;
    }
    if (removed)
        return {true, {}};
    // last.error has the form "Error removing attribute name: reason"; section() keeps what
    // follows the first ": ", and that reason is reported under the first attribute's name.
    return {false, QStringLiteral("Error removing attribute %1: %2")
                       .arg(downloadOriginAttributes().first(), last.error.section(QStringLiteral(": "), 1))};
}

} // namespace tagmoor::media
