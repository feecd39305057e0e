#pragma once
// Random-access read-only bytes: the I/O interface the box reader and the tag
// parsers read through, with a file and a memory implementation.

#include <QByteArray>
#include <QtGlobal>

namespace tagmoor::media {

class ByteSource
{
public:
    virtual ~ByteSource() = default;
    // Total size in bytes.
    virtual qint64 size() const = 0;
    // Copies up to length bytes at offset into buffer; the count copied, -1 on an I/O error.
    virtual qint64 readAt(qint64 offset, char *buffer, qint64 length) const = 0;

    // Up to length bytes at offset, clipped to the end and to maxLength; empty on error.
    QByteArray bytesAt(qint64 offset, qint64 length, qint64 maxLength = kMaxRead) const;
    // Exactly length bytes at offset or nothing (false).
    bool readExactly(qint64 offset, char *buffer, qint64 length) const;

    // The largest single read the parsers make (cover art and the like).
    static constexpr qint64 kMaxRead = 64 * 1024 * 1024;
};

} // namespace tagmoor::media
