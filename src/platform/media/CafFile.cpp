/*
 * Walks the chunks after the 8-byte file header and collects what it recognises in one CafFacts. A
 * repeated 'desc' or 'pakt' replaces the earlier values, while 'info' entries accumulate. A chunk
 * that does not fit in the file ends the walk, and the facts gathered so far are kept.
 */
#include "platform/media/CafFile.h"

#include "platform/media/TextDecoding.h"

#include <cstring>

namespace tagmoor::media {

namespace {
constexpr int kMaxChunks = 10000;
constexpr qint64 kMaxInfoSize = 1024 * 1024;

double be64double(const QByteArray &b, qsizetype at)
{
    const quint64 bits = text::be64(b, at);
    double d;
    std::memcpy(&d, &bits, 8);
    return d;
}

void readInfo(const QByteArray &d, CafFacts &facts)
{
    const quint32 count = text::be32(d, 0);
    const QList<QByteArray> parts = d.mid(4).split('\0');
    // Keys and values alternate: count 1 with "title\0Song\0" splits into "title", "Song" and an
    // empty tail, giving one pair. The parts present bound the loop, so an inflated count does no
    // harm.
    for (quint32 i = 0; i < count && qsizetype(2 * i + 1) < parts.size(); ++i) {
        const QString key = text::utf8OrMacRoman(parts.at(2 * i));
        if (!key.isEmpty())
            facts.info.append({key, text::utf8OrMacRoman(parts.at(2 * i + 1))});
    }
}

FormatDescription describe(const QByteArray &d)
{
    FormatDescription fd;
    fd.sampleRate = be64double(d, 0);
    // Written as a negation so that NaN, which fails every comparison, also becomes 0.
    if (!(fd.sampleRate > 0 && fd.sampleRate < 1e7))
        fd.sampleRate = 0;
    fd.mediaSubType = QString::fromLatin1(d.mid(8, 4));
    fd.framesPerPacket = int(text::be32(d, 20));
    fd.channelsPerFrame = int(text::be32(d, 24));
    fd.bitsPerChannel = int(text::be32(d, 28));
    return fd;
}
} // namespace

CafFacts readCaf(const ByteSource &source)
{
    CafFacts facts;
    const QByteArray head = source.bytesAt(0, 8);
    if (!head.startsWith("caff"))
        return facts;
    facts.isCaf = true;
    qint64 at = 8;
    for (int i = 0; i < kMaxChunks && at + 12 <= source.size(); ++i) {
        const QByteArray h = source.bytesAt(at, 12);
        if (h.size() < 12)
            break;
        const QByteArray type = h.left(4);
        qint64 size = qint64(text::be64(h, 4));
        const qint64 dataAt = at + 12;
        // The last 'data' chunk may give -1: it runs to the end of the file.
        if (size < 0 && type == "data")
            size = source.size() - dataAt;
        // Comparing with the bytes left keeps at within the file and avoids overflowing dataAt +
        // size.
        if (size < 0 || size > source.size() - dataAt)
            break;
        if (type == "desc" && size >= 32)
            facts.format = describe(source.bytesAt(dataAt, 32));
        else if (type == "info" && size <= kMaxInfoSize)
            readInfo(source.bytesAt(dataAt, size), facts);
        else if (type == "data")
            facts.audioDataSize = size - 4;  // edit count first
        else if (type == "pakt" && size >= 8)
            facts.packetCount = qint64(text::be64(source.bytesAt(dataAt, 8), 0));
        at = dataAt + size;
    }
    return facts;
}

} // namespace tagmoor::media
