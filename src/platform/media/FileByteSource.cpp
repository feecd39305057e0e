/*
 * Reads a regular file by position, answering from a copy of its first bytes where it can. open()
 * checks the descriptor and passes it to the private constructor, which fills m_head through
 * readFile(). readAt() then joins the held bytes and the file. The size is taken once, at opening.
 */
#include "platform/media/FileByteSource.h"

#include "platform/NativePath.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tagmoor::media {

std::unique_ptr<FileByteSource> FileByteSource::open(const QString &path, QString *error)
{
    const QByteArray native = encodePath(path);
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(errno));
        return nullptr;
    }
    // Checking the open descriptor rather than the path makes sure the file tested is the one that
    // will be read.
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (error)
            *error = QStringLiteral("not a regular file");
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<FileByteSource>(new FileByteSource(fd, qint64(st.st_size)));
}

FileByteSource::FileByteSource(int fd, qint64 size) : m_fd(fd), m_size(size)
{
    constexpr qint64 kHeadBytes = 64 * 1024;
    m_head.resize(qsizetype(std::min(size, kHeadBytes)));
    const qint64 n = readFile(0, m_head.data(), m_head.size());
    // Shrunk to what was really read; after an error it is empty and every read goes to the file.
    m_head.resize(qsizetype(std::max<qint64>(n, 0)));
}

FileByteSource::~FileByteSource()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

qint64 FileByteSource::readAt(qint64 offset, char *buffer, qint64 length) const
{
    if (offset < 0 || length < 0)
        return -1;
    const qint64 held = m_head.size();
    if (offset >= held)
        return readFile(offset, buffer, length);
    // With 65536 bytes held, 10 bytes at 65530 take 6 from the head and 4 from the file.
    const qint64 fromHead = std::min(length, held - offset);
    std::memcpy(buffer, m_head.constData() + offset, size_t(fromHead));
    if (fromHead == length || held == m_size)  // all asked for, or the whole file held
        return fromHead;
    const qint64 rest = readFile(held, buffer + fromHead, length - fromHead);
    // An error past the head becomes a short count, since some bytes were delivered.
    return fromHead + std::max<qint64>(rest, 0);
}

qint64 FileByteSource::readFile(qint64 offset, char *buffer, qint64 length) const
{
    qint64 done = 0;
    // pread() may return less than asked or be interrupted, so it repeats until the request is
    // filled or the file ends.
    while (done < length) {
        const ssize_t n = ::pread(m_fd, buffer + done, size_t(length - done), off_t(offset + done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return done > 0 ? done : -1;
        }
        if (n == 0)
            break;
        done += n;
    }
    return done;
}

} // namespace tagmoor::media
