#pragma once
// A read-only TagLib stream over a ByteSource: TagLib parses the file the
// asset reader has already opened, through positioned reads from a small
// cache of windows (TagLib's own file stream seeks and asks the file's size
// before most reads, some thirty system calls for a small MP3).

#include "platform/media/ByteSource.h"

#include <QByteArray>
#include <taglib/tiostream.h>

namespace tagmoor::media {

class ByteSourceStream final : public TagLib::IOStream
{
public:
    // name: the file's native path (TagLib picks the format by its extension).
    ByteSourceStream(const ByteSource &source, QByteArray name);

    TagLib::FileName name() const override { return m_name.constData(); }
    TagLib::ByteVector readBlock(unsigned long length) override;
    // Never writes: the stream is read-only and TagLib checks that first.
    void writeBlock(const TagLib::ByteVector &) override {}
    void insert(const TagLib::ByteVector &, unsigned long, unsigned long) override {}
    void removeBlock(unsigned long, unsigned long) override {}
    void truncate(long) override {}
    bool readOnly() const override { return true; }
    bool isOpen() const override { return true; }
    void seek(long offset, Position p = Beginning) override;
    long tell() const override { return m_position; }
    long length() override { return long(m_source.size()); }

private:
    struct Window {
        qint64 start = -1;
        QByteArray bytes;
    };
    static constexpr qint64 kWindow = 64 * 1024;

    const ByteSource &m_source;
    QByteArray m_name;
    long m_position = 0;
    Window m_windows[2];  // the head and the tail of a file, typically
    int m_nextWindow = 0;
};

} // namespace tagmoor::media
