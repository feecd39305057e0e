/*
 * Appends to an output file from memory, from zeros or from ranges of an input file. The writing
 * methods work at m_outPos and advance it, so calls must come in output order and the descriptors'
 * own file offsets play no part. copyRange() first lets reserve() prepare a large range, then
 * tries copy_file_range and drops to fallbackCopy() once that call proves unsupported. The
 * descriptors belong to the caller, who closes them.
 */
#include "platform/export/FileCopy.h"

#include "platform/NativePath.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace tagmoor::media {

namespace {
constexpr quint64 kStep = 64ull << 20;
constexpr quint64 kPreallocateFrom = 1ull << 20;
constexpr long kExt4Magic = 0xEF53;

// ext4 copies through the page cache; blocks reserved up front spare it the
// delayed allocation of each block as the copy writes it (a fifth of a large
// copy's time) and make a full disk fail before the copy instead of during it.
// Elsewhere copy_file_range may share blocks, which preallocation would waste.
bool preallocates(int fd)
{
    struct statfs fs {};
    // ext2 and ext3 report the same magic number; should fallocate be unsupported there, reserve()
    // switches preallocation off.
    return ::fstatfs(fd, &fs) == 0 && long(fs.f_type) == kExt4Magic;
}
} // namespace

int openEmptyForWriting(const QString &path)
{
    // There is no O_CREAT: the file has to exist already.
    const int fd = ::open(encodePath(path).constData(), O_WRONLY | O_CLOEXEC);
    struct stat st {};
    if (fd >= 0 && ::fstat(fd, &st) == 0 && st.st_size > 0 && ::ftruncate(fd, 0) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool FileCopier::write(const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(m_out, bytes.constData() + done, size_t(bytes.size() - done), off_t(m_outPos));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            m_error = QString::fromLocal8Bit(std::strerror(errno));
            return false;
        }
        done += n;
        m_outPos += quint64(n);
    }
    return true;
}

bool FileCopier::writeZeros(quint64 n)
{
    // Up to 65536 zeros are written out; a longer run just extends the file size. That needs
    // m_outPos to be the end of the file, as ftruncate would otherwise cut off data behind it or
    // leave old bytes in the range.
    if (n <= (1u << 16))
        return write(QByteArray(qsizetype(n), '\0'));
    if (::ftruncate(m_out, off_t(m_outPos + n)) != 0) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    m_outPos += n;
    return true;
}

bool FileCopier::writeFreeBox(quint64 size)
{
    QByteArray header;
    // A size beyond 32 bits is stored as 1, followed by the real size in 64 bits, which makes the
    // header 16 bytes. A box of 20 bytes is an 8-byte header and 12 zeros; a size below 8 is
    // refused before anything is written.
    const bool large = size > 0xFFFFFFFFull;
    const quint64 headerSize = large ? 16 : 8;
    if (size < headerSize)
        return false;
    auto put32 = [&header](quint32 v) {
        for (int shift = 24; shift >= 0; shift -= 8)
            header.append(char(v >> shift));
    };
    put32(large ? 1u : quint32(size));
    header.append("free", 4);
    if (large) {
        put32(quint32(size >> 32));
        put32(quint32(size));
    }
    return write(header) && writeZeros(size - headerSize);
}

// Adds to *done, which the caller must set to 0 first. A source that ends inside the range is an
// error, not a short copy.
bool FileCopier::fallbackCopy(quint64 offset, quint64 length, quint64 *done)
{
    std::vector<char> buffer(size_t(std::min<quint64>(length, 8ull << 20)));
    while (*done < length) {
        const size_t want = size_t(std::min<quint64>(buffer.size(), length - *done));
        const ssize_t n = ::pread(m_in, buffer.data(), want, off_t(offset + *done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            m_error = n == 0 ? QStringLiteral("the source ended early") : QString::fromLocal8Bit(std::strerror(errno));
            return false;
        }
        if (!write(QByteArray::fromRawData(buffer.data(), n)))
            return false;
        *done += quint64(n);
    }
    return true;
}

bool FileCopier::reserve(quint64 length)
{
    if (length < kPreallocateFrom)
        return true;
    // Read ahead in long steps, as for any sequential read (the source may be cold).
    ::posix_fadvise(m_in, 0, 0, POSIX_FADV_SEQUENTIAL);
    if (m_preallocates < 0)
        m_preallocates = preallocates(m_out) ? 1 : 0;
    if (m_preallocates == 0)
        return true;
    // The size stays: it grows as the bytes arrive, so a stopped copy is never padded out.
    if (::fallocate(m_out, FALLOC_FL_KEEP_SIZE, off_t(m_outPos), off_t(length)) == 0)
        return true;
    if (errno == ENOSPC || errno == EDQUOT) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    m_preallocates = 0; // not supported here: copy without
    return true;
}

bool FileCopier::copyRange(quint64 offset, quint64 length, const std::function<bool(quint64)> &progress)
{
    if (!reserve(length))
        return false;
    quint64 done = 0;
    while (done < length) {
        // Called before each step, so at most 64 MiB are copied between two chances to cancel; the
        // first call reports 0.
        if (progress && !progress(done)) {
            m_cancelled = true;
            return false;
        }
        const quint64 step = std::min(kStep, length - done);
        if (!m_noCopyFileRange) {
            loff_t inOff = loff_t(offset + done), outOff = loff_t(m_outPos);
            const ssize_t n = ::copy_file_range(m_in, &inOff, m_out, &outOff, size_t(step), 0);
            if (n > 0) {
                done += quint64(n);
                m_outPos += quint64(n);
                continue;
            }
            if (n == 0) {
                m_error = QStringLiteral("the source ended early");
                return false;
            }
            if (errno == EINTR)
                continue;
            // These codes can mean that this pair of files or this kernel does not support the
            // call, so plain reading and writing may still work; the choice is kept for later
            // ranges. Other errors, such as a full disk, end the copy.
            if (errno != EXDEV && errno != ENOSYS && errno != EOPNOTSUPP && errno != EINVAL) {
                m_error = QString::fromLocal8Bit(std::strerror(errno));
                return false;
            }
            m_noCopyFileRange = true;
        }
        quint64 chunkDone = 0;
        if (!fallbackCopy(offset + done, step, &chunkDone))
            return false;
        done += chunkDone;
    }
    // The result is ignored: with all bytes copied there is nothing left to stop.
    if (progress)
        progress(done);
    return true;
}

} // namespace tagmoor::media
