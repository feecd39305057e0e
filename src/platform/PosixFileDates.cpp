/*
 * Reads and writes file dates through statx, utimensat and an extended attribute. Linux has no
 * call to set a file's birth time, so setCreationDate records the wanted date in the attribute,
 * and creationDate prefers that record to what the file system reports. The getters return nullopt
 * when no date can be read; the setters refuse an invalid date, and log a failed system call and
 * return false.
 */
#include "platform/PosixFileDates.h"

#include "platform/Log.h"
#include "platform/NativePath.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>

namespace tagmoor {

namespace {

QDateTime fromTimestamp(const struct statx_timestamp &t)
{
    // Nanoseconds count forward even before 1970: -1 s with 500000000 ns gives -500 ms.
    const qint64 ms = qint64(t.tv_sec) * 1000 + qint64(t.tv_nsec) / 1000000;
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
}

std::optional<struct statx> statPath(const QByteArray &path, unsigned int mask)
{
    struct statx st;
    std::memset(&st, 0, sizeof st);
    if (::statx(AT_FDCWD, path.constData(), 0, mask, &st) != 0)
        return std::nullopt;
    return st;
}

} // namespace

std::optional<QDateTime> PosixFileDates::recordedCreationDate(const QString &path)
{
    char buffer[32];
    // A 64-bit number takes at most 20 characters; a value too long for the buffer makes the call
    // fail and counts as no record.
    const ssize_t n = ::getxattr(encodePath(path).constData(), kCreationAttribute, buffer,
                                 sizeof buffer - 1);
    if (n <= 0)
        return std::nullopt;
    bool ok = false;
    const qint64 ms = QByteArray(buffer, int(n)).trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
}

std::optional<QDateTime> PosixFileDates::creationDate(const QString &path) const
{
    if (auto recorded = recordedCreationDate(path))
        return recorded;
    // The birth time is only a request; stx_mask tells whether the file system supplied it.
    const auto st = statPath(encodePath(path), STATX_BTIME | STATX_MTIME);
    if (!st)
        return std::nullopt;
    const QDateTime modified = fromTimestamp(st->stx_mtime);
    // A copy is born when it is made, after the content it carries was last
    // changed: the earlier of the two is the creation date.
    if (st->stx_mask & STATX_BTIME)
        return std::min(fromTimestamp(st->stx_btime), modified);
    return modified;
}

std::optional<QDateTime> PosixFileDates::modificationDate(const QString &path) const
{
    const auto st = statPath(encodePath(path), STATX_MTIME);
    if (!st)
        return std::nullopt;
    return fromTimestamp(st->stx_mtime);
}

bool PosixFileDates::setCreationDate(const QString &path, const QDateTime &date)
{
    if (!date.isValid())
        return false;
    // Milliseconds since 1970 as decimal text, the form recordedCreationDate parses.
    const QByteArray text = QByteArray::number(date.toMSecsSinceEpoch());
    if (::setxattr(encodePath(path).constData(), kCreationAttribute, text.constData(),
                   size_t(text.size()), 0) != 0) {
        // Copied first, because the logging below may change errno.
        const int error = errno;
        qCWarning(lcPlatform) << "cannot record the creation date of" << path << ":"
                              << std::strerror(error);
        return false;
    }
    return true;
}

bool PosixFileDates::setModificationDate(const QString &path, const QDateTime &date)
{
    if (!date.isValid())
        return false;
    const qint64 ms = date.toMSecsSinceEpoch();
    struct timespec times[2];
    times[0].tv_sec = 0;
    // Leaves the access time as it is.
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = time_t(ms / 1000);
    times[1].tv_nsec = long((ms % 1000) * 1000000);
    // tv_nsec must lie in 0 to 999999999, but C++ division rounds toward zero: -1500 ms gives -1 s
    // and -500000000 ns, which becomes -2 s and 500000000 ns.
    if (times[1].tv_nsec < 0) { // dates before 1970
        times[1].tv_sec -= 1;
        times[1].tv_nsec += 1000000000L;
    }
    if (::utimensat(AT_FDCWD, encodePath(path).constData(), times, 0) != 0) {
        const int error = errno;
        qCWarning(lcPlatform) << "cannot set the modification date of" << path << ":"
                              << std::strerror(error);
        return false;
    }
    return true;
}

} // namespace tagmoor
