/*
 * Serves TagLib's sequential seek-and-read calls from positioned reads on a ByteSource. seek()
 * only moves m_position; readBlock() does the reading and advances it by the bytes delivered.
 * Small reads go through two cached windows, large ones straight to the source.
 */
#include "platform/media/ByteSourceStream.h"

#include <algorithm>
#include <cstring>

namespace tagmoor::media {

ByteSourceStream::ByteSourceStream(const ByteSource &source, QByteArray name)
    : m_source(source)
    , m_name(std::move(name))
{
}

TagLib::ByteVector ByteSourceStream::readBlock(unsigned long length)
{
    const qint64 size = m_source.size();
    // A position past the end makes the difference negative, so it is clamped to 0 and the read
    // returns empty.
    const qint64 count = std::min<qint64>(qint64(length), std::max<qint64>(size - m_position, 0));
    if (count <= 0)
        return {};
    TagLib::ByteVector out(static_cast<unsigned int>(count), '\0');
    qint64 done = 0;
    if (count >= kWindow) {
        done = std::max<qint64>(m_source.readAt(m_position, out.data(), count), 0);
    } else {
        const Window *window = nullptr;
        for (const Window &w : m_windows)
            if (w.start >= 0 && m_position >= w.start && m_position + count <= w.start + w.bytes.size())
                window = &w;
        // A window must hold the whole request; one that only overlaps it is not used, and the two
        // slots are refilled in turn.
        if (!window) {
            Window &fresh = m_windows[m_nextWindow];
            m_nextWindow = (m_nextWindow + 1) % 2;
            fresh.start = m_position;
            fresh.bytes = m_source.bytesAt(m_position, kWindow);
            window = &fresh;
        }
        // A short or failed load leaves fewer bytes than wanted, so the copy is limited to what
        // the window holds.
        done = std::clamp<qint64>(window->start + window->bytes.size() - m_position, 0, count);
        std::memcpy(out.data(), window->bytes.constData() + (m_position - window->start), size_t(done));
    }
    out.resize(static_cast<unsigned int>(done));
    m_position += long(done);
    return out;
}

void ByteSourceStream::seek(long offset, Position p)
{
    const long base = p == Beginning ? 0 : p == Current ? m_position : long(m_source.size());
    // Like a file: past the end is allowed, before the start is refused.
    if (base + offset >= 0)
        m_position = base + offset;
}

} // namespace tagmoor::media
