#pragma once
// A ByteSource that serves one region (e.g. the whole 'moov') from memory and
// everything else from the underlying source, so that parsing a movie header
// costs one read instead of one per box.

#include "platform/media/ByteSource.h"

namespace tagmoor::media {

class WindowedByteSource final : public ByteSource
{
public:
    explicit WindowedByteSource(const ByteSource &base) : m_base(base) {}
    // Loads [offset, offset + length) into memory; false (and no window) when it cannot be read.
    bool load(qint64 offset, qint64 length);

    qint64 size() const override { return m_base.size(); }
    qint64 readAt(qint64 offset, char *buffer, qint64 length) const override;

private:
    const ByteSource &m_base;
    qint64 m_offset = 0;
    QByteArray m_window;
};

} // namespace tagmoor::media
