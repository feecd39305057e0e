/*
 * Reads a JPEG's leading segments or a file's tail, and writes new files from bytes in memory plus
 * an optional range of an existing file. A caller first takes a head together with the file's
 * identity, then hands that identity back when it reads or copies the rest, so bytes of two
 * different versions are not joined. Output goes to a temporary file that replaces the target only
 * after its size has been checked. Failures travel as false or nullopt with a text, often built
 * from errno, so the order of calls after a failed system call matters.
 */
#include "platform/image/SplicedFile.h"

#include "platform/NativePath.h"
#include "platform/UniqueFd.h"

#include "platform/Log.h"
#include "platform/image/ContainerFacts.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

namespace tagmoor::image {

namespace {

// Reads errno as it stands, so call it straight after the failing call: a later close or unlink
// may overwrite the reason.
QString errnoText()
{
    return QString::fromLocal8Bit(strerror(errno));
}

// The result is false whatever happens, which lets a bool function report and leave in one
// statement; error may be null.
bool setError(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

// The values follow the member order of FileIdentity. The time is folded into nanoseconds: 2 s and
// 5 ns give 2000000005, so two writes within one second can still differ.
FileIdentity identityOf(const struct stat &st)
{
    return {st.st_dev, st.st_ino, st.st_size, qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

using Fd = UniqueFd;

int openForReading(const QString &path)
{
    return ::open(encodePath(path).constData(), O_RDONLY | O_CLOEXEC);
}

// Reads up to size bytes at offset into out (appending); false on a read error.
bool readAt(int fd, qint64 offset, qint64 size, QByteArray &out)
{
    const qsizetype start = out.size();
    // The buffer grows by the full size first and is cut back to what arrived. After a false
    // return it still has the larger size, so its contents must be dropped.
    out.resize(start + size);
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, out.data() + start + done, std::size_t(size - done), off_t(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        // End of file is no error here: the result is true with fewer bytes than asked for, and
        // callers that need them all compare sizes themselves.
        if (n == 0)
            break;
        done += n;
    }
    out.resize(start + done);
    return true;
}

bool writeAll(int fd, const char *data, qint64 size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, std::size_t(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= n;
    }
    return true;
}

// Gathers both parts into as few writes as the kernel allows. iovec wants non-const pointers, but
// writev only reads through them.
bool writeParts(int fd, QByteArrayView head, QByteArrayView tail)
{
    iovec parts[2] = {{const_cast<char *>(head.data()), std::size_t(head.size())},
                      {const_cast<char *>(tail.data()), std::size_t(tail.size())}};
    qint64 left = head.size() + tail.size();
    while (left > 0) {
        const ssize_t n = ::writev(fd, parts, 2);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        left -= n;
        // A short write may end inside either part. With a head of 100 bytes, a tail of 50 and n =
        // 120, the head uses up 100 and the tail advances by 20, leaving 30 for the next round.
        std::size_t advanced = std::size_t(n);
        for (iovec &part : parts) {
            const std::size_t step = std::min(advanced, part.iov_len);
            part.iov_base = static_cast<char *>(part.iov_base) + step;
            part.iov_len -= step;
            advanced -= step;
        }
    }
    return true;
}

// Copies from offset to the end of in into out, in the kernel where it can.
bool copyRange(int in, int out, qint64 offset, qint64 end)
{
    loff_t from = offset;
    bool kernel = true;
    while (from < end && kernel) {
        // from is advanced by the call itself, while the null output offset means writing at out's
        // current position, directly after the head and tail.
        const ssize_t n = ::copy_file_range(in, &from, out, nullptr, std::size_t(end - from), 0);
        if (n < 0 && errno == EINTR)
            continue;
        // These errors mean the kernel cannot copy between this pair of files, not that the data
        // is bad. The loop below then carries on at from, so bytes already copied are not
        // repeated.
        if (n < 0 && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP || errno == EPERM)) {
            kernel = false;
            break;
        }
        // Zero means the source ended before end, which counts as a failure because the range
        // would be incomplete.
        if (n <= 0)
            return false;
    }
    QByteArray block;
    while (from < end) {
        block.clear();
        // At most 1 MiB is held at a time; an empty block is an early end of file.
        if (!readAt(in, from, std::min<qint64>(end - from, 1 << 20), block) || block.isEmpty())
            return false;
        if (!writeAll(out, block.constData(), block.size()))
            return false;
        from += block.size();
    }
    return true;
}

} // namespace

std::optional<JpegFileHead> readJpegFileHead(const QString &path, QString *error)
{
    Fd fd(openForReading(path));
    struct stat st {};
    if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0) {
        setError(error, errnoText());
        return std::nullopt;
    }
    if (!S_ISREG(st.st_mode)) {
        setError(error, QStringLiteral("not a regular file"));
        return std::nullopt;
    }
    JpegFileHead result;
    result.path = path;
    result.identity = identityOf(st);
    QByteArray bytes;
    qint64 block = 16 * 1024; // most heads fit; big ones take a few more reads
    while (true) {
        // Each round appends to what is already there, so with doubling blocks the totals run 16,
        // 48, 112 KiB, capped at the file size. want is 0 only for an empty file.
        const qint64 want = std::min<qint64>(block, qint64(st.st_size) - bytes.size());
        const qsizetype before = bytes.size();
        if (want <= 0 || !readAt(fd.get(), before, want, bytes) || bytes.size() == before) {
            setError(error, want <= 0 ? QStringLiteral("the JPEG has no scan") : QStringLiteral("short read"));
            return std::nullopt;
        }
        // A prefix cut inside the head reads as malformed until the whole file is in.
        const qsizetype scan = forEachJpegSegment(bytes, [](quint8, qsizetype, qsizetype) {});
        if (scan > 0) {
            bytes.truncate(scan);
            result.head = bytes;
            result.scanOffset = scan;
            return result;
        }
        // More data helps only if the file starts with the SOI marker FF D8 and has bytes left;
        // this keeps a large file of another kind from being read whole.
        if (bytes.size() < 2 || quint8(bytes[0]) != 0xFF || quint8(bytes[1]) != 0xD8 || bytes.size() >= qint64(st.st_size)) {
            setError(error, QStringLiteral("no JPEG segments leading to a scan"));
            return std::nullopt;
        }
        block *= 2;
    }
}

std::optional<QByteArray> readFileFrom(const QString &path, const FileIdentity &identity, qint64 offset, QString *error)
{
    Fd fd(openForReading(path));
    struct stat st {};
    if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0) {
        setError(error, errnoText());
        return std::nullopt;
    }
    // The check is made on the open descriptor, so replacing the path afterwards does not switch
    // files. An offset equal to the size is valid and gives an empty array.
    if (!(identityOf(st) == identity) || offset < 0 || offset > qint64(st.st_size)) {
        setError(error, QStringLiteral("the file changed since it was read"));
        return std::nullopt;
    }
    QByteArray bytes;
    const qint64 size = qint64(st.st_size) - offset;
    bytes.reserve(qsizetype(size));
    if (!readAt(fd.get(), offset, size, bytes) || bytes.size() != qsizetype(size)) {
        setError(error, QStringLiteral("short read"));
        return std::nullopt;
    }
    return bytes;
}

bool writeSplicedFile(const QString &path, QByteArrayView head, QByteArrayView tail, const FileRange *range, QString *error)
{
    auto failWith = [&](const QString &why) {
        qCWarning(lcImage) << "cannot write" << path << why;
        return setError(error, why);
    };
    // The source is opened before the rename, so range->path may be the output path itself: the
    // descriptor keeps the old file readable.
    Fd source(range ? openForReading(range->path) : -1);
    qint64 rangeEnd = 0;
    if (range) {
        struct stat st {};
        if (source.get() < 0 || ::fstat(source.get(), &st) != 0)
            return failWith(errnoText());
        if (!(identityOf(st) == range->identity) || range->offset > qint64(st.st_size))
            return failWith(QStringLiteral("the source file changed since it was read"));
        rangeEnd = st.st_size;
    }
    // A temporary file beside the output, renamed over it once complete. No fsync:
    // the rename keeps readers from ever seeing a partial file, like cp would.
    const QFileInfo info(path);
    const QByteArray target = encodePath(info.absoluteFilePath());
    // The temporary file shares the target's folder because rename cannot move a file across file
    // systems.
    const QByteArray folder = encodePath(info.absolutePath());
    QByteArray temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = folder + "/." + encodePath(info.fileName()) + '.'
            + QByteArray::number(QRandomGenerator::global()->generate(), 36) + ".tmp";
        // O_EXCL refuses a name that already exists, so no other file is overwritten. Only that
        // clash is retried with a new random name; other errors end the write.
        fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return failWith(errnoText());
    }
    if (fd < 0)
        return failWith(QStringLiteral("no temporary name is free"));
    bool ok = writeParts(fd, head, tail) && (!range || copyRange(source.get(), fd, range->offset, rangeEnd));
    if (ok) {
        // The written size is what was asked for, or the copy went wrong somewhere.
        struct stat st {};
        // For example, a 300-byte head, an empty tail and a range from 200 in a 1000-byte file
        // must give 1100 bytes.
        ok = ::fstat(fd, &st) == 0 && qint64(st.st_size) == head.size() + tail.size() + (range ? rangeEnd - range->offset : 0);
        // A size mismatch sets no errno of its own, and the text below is built from errno.
        if (!ok)
            errno = EIO;
    }
    // Taken before close, which may change errno.
    const QString why = ok ? QString() : errnoText();
    if (::close(fd) != 0 && ok)
        return ::unlink(temp.constData()), failWith(errnoText());
    if (!ok || ::rename(temp.constData(), target.constData()) != 0) {
        // Taken before unlink for the same reason; a failed write keeps its earlier text.
        const QString renameWhy = ok ? errnoText() : why;
        ::unlink(temp.constData());
        return failWith(renameWhy);
    }
    return true;
}

} // namespace tagmoor::image
