/*
 * Serves reads from one preloaded block when it holds the whole range, and passes other reads to
 * the base source; each load replaces the previous block.
 */
#include "platform/media/WindowedByteSource.h"

#include <cstring>

namespace tagmoor::media {

bool WindowedByteSource::load(qint64 offset, qint64 length)
{
    m_window = m_base.bytesAt(offset, length, kMaxRead);
    m_offset = offset;
    return !m_window.isEmpty();
}

qint64 WindowedByteSource::readAt(qint64 offset, char *buffer, qint64 length) const
{
    // Subtracting avoids overflow with a huge length. With 50 bytes loaded at 100, reading 30 at
    // 120 is served here, but 31 goes to the base.
    if (offset >= m_offset && length >= 0 && offset - m_offset <= m_window.size() - length) {
        std::memcpy(buffer, m_window.constData() + (offset - m_offset), size_t(length));
        return length;
    }
    return m_base.readAt(offset, buffer, length);
}

} // namespace tagmoor::media
