#pragma once
// ByteSource over a file opened read-only. Reads go straight to the file
// (positioned reads), so nothing beyond what the parser asks for is loaded.

#include "platform/media/ByteSource.h"

#include <QString>
#include <memory>

namespace tagmoor::media {

class FileByteSource final : public ByteSource
{
public:
    // Opens path for reading; null with error set when it cannot be opened.
    static std::unique_ptr<FileByteSource> open(const QString &path, QString *error = nullptr);
    ~FileByteSource() override;

    qint64 size() const override { return m_size; }
    qint64 readAt(qint64 offset, char *buffer, qint64 length) const override;

private:
    FileByteSource(int fd, qint64 size) : m_fd(fd), m_size(size) {}
    int m_fd = -1;
    qint64 m_size = 0;
};

} // namespace tagmoor::media
