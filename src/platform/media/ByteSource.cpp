/*
 * Builds two reads on the virtual size() and readAt(): bytesAt() clips the range and may return
 * fewer bytes, while readExactly() succeeds only with the full length.
 */
#include "platform/media/ByteSource.h"

#include <algorithm>

namespace tagmoor::media {

QByteArray ByteSource::bytesAt(qint64 offset, qint64 length, qint64 maxLength) const
{
    const qint64 total = size();
    if (offset < 0 || length <= 0 || offset >= total)
        return {};
    const qint64 n = std::min({length, total - offset, maxLength});
    if (n <= 0)
        return {};
    QByteArray out(n, Qt::Uninitialized);
    const qint64 got = readAt(offset, out.data(), n);
    if (got <= 0)
        return {};
    out.truncate(got);
    return out;
}

bool ByteSource::readExactly(qint64 offset, char *buffer, qint64 length) const
{
    // Subtracting on the right avoids the overflow that offset + length could cause.
    if (offset < 0 || length < 0 || offset > size() - length)
        return false;
    return readAt(offset, buffer, length) == length;
}

} // namespace tagmoor::media
