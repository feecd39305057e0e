/*
 * Finds the audio of an MP3 file by letting id3lib parse the tags around it through a pread-backed
 * reader. id3AudioSpan links an ID3_Tag to that reader and turns the prepended and appended byte
 * counts into a start and a length. The byte reads go through at(), which keeps one block loaded,
 * so parsing byte by byte needs few system calls and the descriptor's own offset stays where it
 * was.
 */
#include "platform/export/Id3AudioSpan.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <id3/reader.h>
#include <id3/tag.h>
#include <unistd.h>
#include <vector>

namespace tagmoor::media {

namespace {

// An id3lib reader over an open file: pread in blocks, one block kept.
class BufferedFileReader : public ID3_Reader
{
public:
    BufferedFileReader(int fd, pos_type size) : m_fd(fd), m_size(size), m_block(kBlock) {}

    void close() override {}
    pos_type getBeg() override { return 0; }
    pos_type getEnd() override { return m_size; }
    pos_type getCur() override { return m_cur; }
    pos_type setCur(pos_type pos) override
    {
        // Clamped, so m_cur never passes m_size and the subtraction in skipChars cannot wrap.
        m_cur = std::min(pos, m_size);
        return m_cur;
    }
    int_type peekChar() override
    {
        const char_type *p = at(m_cur);
        return p ? int_type(*p) : END_OF_READER;
    }
    int_type readChar() override
    {
        const char_type *p = at(m_cur);
        if (!p)
            return END_OF_READER;
        ++m_cur;
        return int_type(*p);
    }
    size_type readChars(char_type buf[], size_type len) override
    {
        size_type done = 0;
        while (done < len) {
            const char_type *p = at(m_cur);
            if (!p)
                break;
            // Copies no further than the loaded block; the next turn of the loop has at() load the
            // following one.
            const size_type n = std::min<size_type>(len - done, size_type(m_blockStart + m_blockLength - m_cur));
            std::memcpy(buf + done, p, n);
            done += n;
            m_cur += n;
        }
        return done;
    }
    size_type readChars(char buf[], size_type len) override
    {
        return readChars(reinterpret_cast<char_type *>(buf), len);
    }
    size_type skipChars(size_type len) override
    {
        const size_type n = std::min<size_type>(len, m_size - m_cur);
        m_cur += n;
        return n;
    }

private:
    static constexpr size_type kBlock = 64 * 1024;

    // The byte at pos, loading its block when needed; null at the end or on a read error.
    const char_type *at(pos_type pos)
    {
        if (pos >= m_size)
            return nullptr;
        if (pos < m_blockStart || pos >= m_blockStart + m_blockLength) {
            m_blockStart = pos;
            // Emptied before the read, so a failed pread leaves no stale bytes that a later call
            // would take for this position.
            m_blockLength = 0;
            const size_t want = std::min<size_t>(kBlock, size_t(m_size - pos));
            ssize_t n;
            do
                n = ::pread(m_fd, m_block.data(), want, off_t(pos));
            while (n < 0 && errno == EINTR);
            if (n <= 0)
                return nullptr;
            m_blockLength = pos_type(n);
        }
        return m_block.data() + (pos - m_blockStart);
    }

    int m_fd;
    pos_type m_size;
    pos_type m_cur = 0;
    std::vector<char_type> m_block;
    pos_type m_blockStart = 0;
    pos_type m_blockLength = 0;
};

} // namespace

Id3AudioSpan id3AudioSpan(int fd, quint64 size)
{
    const bool large = size > 0xFFFFFFFFull;
    BufferedFileReader reader(fd, ID3_Reader::pos_type(std::min<quint64>(size, 0xFFFFFFFFull)));
    ID3_Tag tag;
    // With a capped size the reader's end is not the file's end, so tags at the end cannot be
    // looked for.
    tag.Link(reader, large ? flags_t(ID3TT_ID3V2) : flags_t(ID3TT_ALL));
    const quint64 start = std::min<quint64>(tag.GetPrependedBytes(), size);
    // Clamped to what follows start, so the length cannot wrap: size 1000, start 200 and 128
    // appended bytes give 672.
    const quint64 appended = large ? 0 : std::min<quint64>(tag.GetAppendedBytes(), size - start);
    return {start, size - start - appended};
}

} // namespace tagmoor::media
