/*
 * Walks a file's boxes from header to header without reading their contents. Both public readers
 * share scanBoxes(): readTopLevelBoxes() rejects the file on any damage or a missing moov, while
 * readSoundTopLevelBoxes() drops the error and keeps the boxes found before it.
 */
#include "platform/export/TopLevelBoxes.h"

#include "platform/export/BoxBytes.h"

#include <cerrno>
#include <unistd.h>

namespace tagmoor::media {

bool readExactly(int fd, quint64 offset, quint64 length, QByteArray *out)
{
    // On failure out keeps this full length, with just the part read so far filled in.
    out->resize(qsizetype(length));
    quint64 done = 0;
    while (done < length) {
        const ssize_t n = ::pread(fd, out->data() + done, size_t(length - done), off_t(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        // Zero means the file ended before length bytes were read.
        if (n <= 0)
            return false;
        done += quint64(n);
    }
    return true;
}

namespace {

// The boxes up to the first that is not sound; error names that one.
QList<TopLevelBox> scanBoxes(int fd, quint64 fileSize, QString *error)
{
    QList<TopLevelBox> boxes;
    quint64 pos = 0;
    // Fewer than 8 bytes left cannot hold a header and end the scan without an error.
    while (pos + 8 <= fileSize) {
        QByteArray header;
        if (!readExactly(fd, pos, qMin<quint64>(16, fileSize - pos), &header)) {
            *error = QStringLiteral("the file could not be read");
            return boxes;
        }
        TopLevelBox b;
        b.offset = pos;
        b.type = header.mid(4, 4);
        quint64 size = boxbytes::getU32(header.constData());
        // A 32-bit size of 1 means that a 64-bit size follows the type, so the header takes 16
        // bytes; 0 means that the box runs to the file's end.
        if (size == 1) {
            if (header.size() < 16) {
                *error = QStringLiteral("truncated box header at %1").arg(pos);
                return boxes;
            }
            size = boxbytes::getU64(header.constData() + 8);
            b.headerSize = 16;
        } else if (size == 0) {
            size = fileSize - pos;
        }
        // Comparing with fileSize - pos avoids the overflow pos + size could have. The lower bound
        // makes pos advance on each pass.
        if (size < b.headerSize || size > fileSize - pos) {
            // A final mdat whose size overstates the file is kept as far as it goes.
            if (b.type == "mdat" && size > fileSize - pos) {
                size = fileSize - pos;
            } else {
                *error = QStringLiteral("box '%1' at %2 has an invalid size").arg(QString::fromLatin1(b.type)).arg(pos);
                return boxes;
            }
        }
        b.size = size;
        for (char c : b.type)
            if (uchar(c) < 0x20) {
                *error = QStringLiteral("no box at %1").arg(pos);
                return boxes;
            }
        boxes.append(b);
        pos += size;
    }
    return boxes;
}

} // namespace

std::optional<QList<TopLevelBox>> readTopLevelBoxes(int fd, quint64 fileSize, QString *error)
{
    QString damage;
    const QList<TopLevelBox> boxes = scanBoxes(fd, fileSize, &damage);
    // An empty text is the sign of a scan without damage.
    if (!damage.isEmpty()) {
        *error = damage;
        return std::nullopt;
    }
    bool hasMoov = false;
    for (const TopLevelBox &b : boxes)
        hasMoov = hasMoov || b.type == "moov";
    if (boxes.isEmpty() || !hasMoov) {
        *error = QStringLiteral("no movie box");
        return std::nullopt;
    }
    return boxes;
}

QList<TopLevelBox> readSoundTopLevelBoxes(int fd, quint64 fileSize)
{
    QString error;
    return scanBoxes(fd, fileSize, &error);
}

} // namespace tagmoor::media
