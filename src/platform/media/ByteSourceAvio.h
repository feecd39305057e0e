#pragma once
// An FFmpeg I/O context over a ByteSource: a demuxer reads the file its
// caller holds open already instead of opening it again by name.

#include "platform/media/ByteSource.h"

#include <cstdint>

struct AVIOContext;

namespace tagmoor::media {

class ByteSourceAvio
{
public:
    // source must outlive this; so must this every format context given context().
    explicit ByteSourceAvio(const ByteSource &source);
    ~ByteSourceAvio();
    ByteSourceAvio(const ByteSourceAvio &) = delete;
    ByteSourceAvio &operator=(const ByteSourceAvio &) = delete;

    // Seekable, read-only; null when FFmpeg could not allocate it.
    AVIOContext *context() const { return m_context; }

private:
    static int read(void *opaque, uint8_t *buffer, int size);
    static int64_t seek(void *opaque, int64_t offset, int whence);

    const ByteSource &m_source;
    qint64 m_position = 0;
    AVIOContext *m_context = nullptr;
};

} // namespace tagmoor::media
