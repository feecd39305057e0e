#pragma once
// ByteSource over a file opened read-only. Its first 64 KB (where the tags,
// headers and a cover usually are, and which every parser reads) are read
// once at opening; other reads go straight to the file (positioned reads), so
// nothing much beyond what the parsers ask for is loaded.

#include "platform/media/ByteSource.h"

#include <QByteArray>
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
    FileByteSource(int fd, qint64 size);
    qint64 readFile(qint64 offset, char *buffer, qint64 length) const;

    int m_fd = -1;
    qint64 m_size = 0;
    QByteArray m_head;  // the file's first bytes
};

} // namespace tagmoor::media
