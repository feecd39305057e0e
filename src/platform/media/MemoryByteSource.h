#pragma once
// ByteSource over bytes in memory (tests, the fuzzer, embedded blocks).

#include "platform/media/ByteSource.h"

namespace tagmoor::media {

class MemoryByteSource final : public ByteSource
{
public:
    explicit MemoryByteSource(QByteArray bytes) : m_bytes(std::move(bytes)) {}
    qint64 size() const override { return m_bytes.size(); }
    qint64 readAt(qint64 offset, char *buffer, qint64 length) const override;

private:
    QByteArray m_bytes;
};

} // namespace tagmoor::media
