/*
 * Lists chunk positions without loading their data. readChunks() picks the byte order from the
 * magic and scans from byte 12 to the real end of the file, not to the size the form declares;
 * readListChunks() runs the same scan inside one chunk.
 */
#include "platform/media/ChunkFile.h"

#include <QtEndian>

namespace tagmoor::media {

namespace {
constexpr int kMaxChunks = 10000;

QList<Chunk> scan(const ByteSource &source, qint64 at, qint64 end, bool bigEndian, bool *damaged)
{
    QList<Chunk> out;
    end = std::min(end, source.size());
    while (at + 8 <= end && out.size() < kMaxChunks) {
        char head[8];
        if (!source.readExactly(at, head, 8))
            break;
        const quint32 size = bigEndian ? qFromBigEndian<quint32>(reinterpret_cast<const uchar *>(head + 4))
                                       : qFromLittleEndian<quint32>(reinterpret_cast<const uchar *>(head + 4));
        Chunk c{QByteArray(head, 4), at + 8, qint64(size)};
        // The overrunning chunk is kept, clipped to the bytes present, but ends the scan because
        // no later position can be relied on.
        if (c.dataOffset + c.dataSize > end) {
            if (damaged)
                *damaged = true;
            c.dataSize = end - c.dataOffset;
            out.append(c);
            break;
        }
        out.append(c);
        // Chunks are padded to even length: 5 data bytes advance by 6, while dataSize stays 5.
        at = c.dataOffset + c.dataSize + (c.dataSize & 1);
    }
    return out;
}
} // namespace

ChunkList readChunks(const ByteSource &source)
{
    ChunkList list;
    char head[12];
    if (!source.readExactly(0, head, 12))
        return list;
    const QByteArray magic(head, 4);
    if (magic == "FORM")
        list.bigEndian = true;
    else if (magic == "RIFF" || magic == "RF64")
        list.bigEndian = false;
    else
        return list;
    list.formType = QByteArray(head + 8, 4);
    list.chunks = scan(source, 12, source.size(), list.bigEndian, &list.damaged);
    return list;
}

QList<Chunk> readListChunks(const ByteSource &source, const Chunk &list)
{
    // A list shorter than its type field starts past its end and yields no chunks.
    return scan(source, list.dataOffset + 4, list.dataOffset + list.dataSize, false, nullptr);
}

} // namespace tagmoor::media
