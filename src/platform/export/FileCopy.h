#pragma once
// Copies byte ranges between two open files in large steps (copy_file_range,
// falling back to read/write), reporting progress and honouring cancellation.
// A large range is read ahead sequentially and, on ext4, its blocks are
// reserved before it is copied.

#include <QByteArray>
#include <QString>
#include <functional>

namespace tagmoor::media {

// Opens an existing file for writing from offset 0, cutting it only when it is not empty:
// O_TRUNC marks the file for ext4's flush-on-close (auto_da_alloc), which made closing a
// freshly written 1 GB output wait for the disk. -1 on failure.
int openEmptyForWriting(const QString &path);

class FileCopier
{
public:
    FileCopier(int inFd, int outFd) : m_in(inFd), m_out(outFd) {}
    // Appends bytes at the current output position.
    bool write(const QByteArray &bytes);
    // Appends n zero bytes; long runs become a hole in the file instead of written blocks.
    bool writeZeros(quint64 n);
    // Appends a free box of size bytes (header and zeros), for padding whose content is unused.
    bool writeFreeBox(quint64 size);
    // Appends length bytes of the input from offset. progress(bytesDoneOfThisRange)
    // returning false stops the copy (cancelled() then true).
    bool copyRange(quint64 offset, quint64 length, const std::function<bool(quint64)> &progress = {});
    bool cancelled() const { return m_cancelled; }
    QString error() const { return m_error; }

private:
    bool fallbackCopy(quint64 offset, quint64 length, quint64 *done);
    // Prepares a copy of length bytes: sequential read-ahead, and the output's blocks
    // reserved where that pays; false when the disk is full.
    bool reserve(quint64 length);
    int m_in;
    int m_out;
    quint64 m_outPos = 0;
    bool m_cancelled = false;
    bool m_noCopyFileRange = false;
    int m_preallocates = -1; // unknown until the first large range
    QString m_error;
};

} // namespace tagmoor::media
