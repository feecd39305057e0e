/*
 * Moves a file to a path only if nothing stands there yet. moveWithoutReplacing tries a rename
 * that refuses an existing target, then falls back to copyThenRemove across file systems, or to a
 * hard link where such renames are not supported. The copy is built under a temporary name beside
 * the target and renamed when complete, and the source is removed last. Results are decided from
 * errno, which has to be saved before another system call can change it.
 */
#include "batch/NoReplaceMove.h"

#include "platform/NativePath.h"
#include "platform/PosixFileDates.h"
#include "platform/UniqueFd.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace tagmoor::batch {

namespace {

QString errorText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// Keeps a taken name apart from other failures, so that callers can report it differently.
MoveOutcome failure(int error)
{
    if (error == EEXIST || error == ENOTEMPTY)
        return {MoveOutcome::TargetExists, QStringLiteral("a file of that name exists")};
    return {MoveOutcome::Failed, errorText(error)};
}

using Fd = UniqueFd;

bool copyContent(int in, int out)
{
    std::vector<char> buffer(1 << 20);
    for (;;) {
        const ssize_t n = ::read(in, buffer.data(), buffer.size());
        // A signal interrupted the call before any data moved, so it is simply repeated.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        // write may accept only part of the buffer; the loop continues at the first byte not yet
        // taken.
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(out, buffer.data() + done, size_t(n - done));
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0)
                return false;
            done += w;
        }
    }
}

// Copies every extended attribute the target file system accepts; false
// when one could not be copied (the error is set).
bool copyAttributes(int in, int out, int *error)
{
    // Asks only for the size of the list. No attributes, or a file system without them, counts as
    // success.
    const ssize_t size = ::flistxattr(in, nullptr, 0);
    if (size <= 0)
        return true;
    // The names follow one another, each ended by a zero byte. The extra zero forms an empty name,
    // which stops the loop below.
    std::vector<char> names(size_t(size) + 1, '\0');
    if (::flistxattr(in, names.data(), names.size()) < 0)
        return true;
    for (const char *name = names.data(); *name; name += std::strlen(name) + 1) {
        const ssize_t valueSize = ::fgetxattr(in, name, nullptr, 0);
        if (valueSize < 0)
            continue;
        // The extra byte keeps the buffer non-empty for an empty value, since a size of 0 would
        // only ask for the length again.
        std::vector<char> value(size_t(valueSize) + 1);
        const ssize_t got = ::fgetxattr(in, name, value.data(), value.size());
        if (got < 0)
            continue;
        if (::fsetxattr(out, name, value.data(), size_t(got), 0) != 0) {
            *error = errno;
            return false;
        }
    }
    return true;
}

} // namespace

MoveOutcome copyThenRemove(const QString &from, const QString &to)
{
    const QByteArray source = encodePath(from);
    const QByteArray target = encodePath(to);
    // With O_NOFOLLOW a symbolic link fails to open, instead of having its target copied.
    Fd in(::open(source.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (in.get() < 0)
        return failure(errno);
    struct stat st;
    if (::fstat(in.get(), &st) != 0)
        return failure(errno);
    if (!S_ISREG(st.st_mode))
        return {MoveOutcome::Failed, QStringLiteral("not a regular file")};
    const auto creation = PosixFileDates().creationDate(from);

    // In the target's folder, so that the final rename stays within one file system.
    QByteArray temporary = encodePath(QFileInfo(to).absolutePath()) + "/.tagmoor-move-XXXXXX";
    Fd out(::mkostemp(temporary.data(), O_CLOEXEC));
    if (out.get() < 0)
        return failure(errno);
    // The error comes in as an argument because unlink may overwrite errno.
    auto abandon = [&](int error) {
        ::unlink(temporary.constData());
        return failure(error);
    };
    if (!copyContent(in.get(), out.get()))
        return abandon(errno ? errno : EIO);
    int error = 0;
    // The temporary file starts with owner-only access. The mask drops the file type: 0100644
    // becomes 0644.
    if (::fchmod(out.get(), st.st_mode & 07777) != 0)
        return abandon(errno);
    if (!copyAttributes(in.get(), out.get(), &error))
        return abandon(error);
    if (::fsync(out.get()) != 0)
        return abandon(errno);
    // Set after the content, because each write would renew the modification time.
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    if (::futimens(out.get(), times) != 0)
        return abandon(errno);
    // The copy is born now: its creation date is kept in the attribute.
    const QString temporaryPath = decodePath(temporary);
    // Skipped when the copy already reports the same creation date.
    if (creation && PosixFileDates().creationDate(temporaryPath) != creation
        && !PosixFileDates().setCreationDate(temporaryPath, *creation))
        return abandon(ENOTSUP);
    // The target name first appears here, on a finished file, and the rename fails if the name has
    // been taken meanwhile.
    if (::renameat2(AT_FDCWD, temporary.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) != 0)
        return abandon(errno);
    // If the source cannot be removed, the new copy is taken away again, so the file does not end
    // up in two places.
    if (::unlink(source.constData()) != 0) {
        const int removeError = errno;
        ::unlink(target.constData());
        return failure(removeError);
    }
    return {MoveOutcome::Moved, {}};
}

MoveOutcome moveWithoutReplacing(const QString &from, const QString &to)
{
    const QByteArray source = encodePath(from);
    const QByteArray target = encodePath(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return {MoveOutcome::Moved, {}};
    const int error = errno;
    // A rename cannot cross file systems, so the content has to be copied.
    if (error == EXDEV)
        return copyThenRemove(from, to);
    if (error != EINVAL && error != ENOSYS)
        return failure(error);
    // A file system without no-replace renames: a hard link never replaces.
    if (::link(source.constData(), target.constData()) == 0) {
        // Both names now refer to the same file, and removing the old one completes the move. If
        // that fails, the new name is withdrawn.
        if (::unlink(source.constData()) == 0)
            return {MoveOutcome::Moved, {}};
        const int unlinkError = errno;
        ::unlink(target.constData());
        return failure(unlinkError);
    }
    return failure(errno);
}

} // namespace tagmoor::batch
