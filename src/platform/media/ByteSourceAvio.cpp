/*
 * Hands FFmpeg a ByteSource as an I/O context by way of two static callbacks, each getting the
 * object back through the opaque pointer. read() and seek() share m_position, the cursor that
 * positioned reads lack.
 */
#include "platform/media/ByteSourceAvio.h"

extern "C" {
#include <libavformat/avio.h>
#include <libavutil/error.h>
#include <libavutil/mem.h>
}

#include <cstdio>

namespace tagmoor::media {

namespace {
// The buffer FFmpeg's own file reading uses.
constexpr int kBufferSize = 32768;
} // namespace

ByteSourceAvio::ByteSourceAvio(const ByteSource &source) : m_source(source)
{
    auto *buffer = static_cast<unsigned char *>(av_malloc(kBufferSize));
    if (!buffer)
        return;
    m_context = avio_alloc_context(buffer, kBufferSize, 0, this, &ByteSourceAvio::read, nullptr, &ByteSourceAvio::seek);
    if (!m_context)
        av_free(buffer);
}

ByteSourceAvio::~ByteSourceAvio()
{
    if (m_context) {
        // FFmpeg may have replaced the buffer since the constructor, so the context's current
        // pointer is freed; avio_context_free() does not free it.
        av_freep(&m_context->buffer);
        avio_context_free(&m_context);
    }
}

int ByteSourceAvio::read(void *opaque, uint8_t *buffer, int size)
{
    auto *self = static_cast<ByteSourceAvio *>(opaque);
    const qint64 n = self->m_source.readAt(self->m_position, reinterpret_cast<char *>(buffer), size);
    if (n < 0)
        return AVERROR(EIO);
    // End of data has to be reported as AVERROR_EOF, because a read callback must not return 0.
    if (n == 0)
        return AVERROR_EOF;
    self->m_position += n;
    return int(n);
}

int64_t ByteSourceAvio::seek(void *opaque, int64_t offset, int whence)
{
    auto *self = static_cast<ByteSourceAvio *>(opaque);
    // A size query: it answers without moving the cursor.
    if (whence & AVSEEK_SIZE)
        return self->m_source.size();
    qint64 target = offset;
    switch (whence & ~AVSEEK_FORCE) {
    case SEEK_SET: break;
    case SEEK_CUR: target += self->m_position; break;
    case SEEK_END: target += self->m_source.size(); break;
    default: return AVERROR(EINVAL);
    }
    if (target < 0)
        return AVERROR(EINVAL);
    self->m_position = target;
    return target;
}

} // namespace tagmoor::media
