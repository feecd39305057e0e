/*
 * Serves reads from a byte array, shortening those that run past its end.
 */
#include "platform/media/MemoryByteSource.h"

#include <algorithm>
#include <cstring>

namespace tagmoor::media {

qint64 MemoryByteSource::readAt(qint64 offset, char *buffer, qint64 length) const
{
    // An offset equal to the size is allowed and reads 0 bytes; only one beyond it is an error.
    if (offset < 0 || length < 0 || offset > m_bytes.size())
        return -1;
    const qint64 n = std::min<qint64>(length, m_bytes.size() - offset);
    if (n > 0)
        std::memcpy(buffer, m_bytes.constData() + offset, size_t(n));
    return n;
}

} // namespace tagmoor::media
