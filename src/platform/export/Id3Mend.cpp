/*
 * Rewrites an ID3v2.3 tag so that empty UTF-16 descriptions carry a byte-order mark, and joins
 * extra frames to it. The two-argument mendedId3Tag checks that the input is a plain v2.3 tag,
 * cuts it into header, frames and what follows, and passes header and frames to the other
 * overload. That one copies frame by frame, patches where emptyDescription finds a place, and
 * writes the new tag size last.
 */
#include "platform/export/Id3Mend.h"

#include "platform/export/BoxBytes.h"

namespace tagmoor::media {

namespace {

quint32 syncsafe(const char *p)
{
    return (quint32(uchar(p[0]) & 0x7F) << 21) | (quint32(uchar(p[1]) & 0x7F) << 14) | (quint32(uchar(p[2]) & 0x7F) << 7)
        | (quint32(uchar(p[3]) & 0x7F));
}

void putSyncsafe(char *p, quint32 v)
{
    p[0] = char((v >> 21) & 0x7F);
    p[1] = char((v >> 14) & 0x7F);
    p[2] = char((v >> 7) & 0x7F);
    p[3] = char(v & 0x7F);
}

// Position of an empty UTF-16 description without a byte-order mark, or -1.
qsizetype emptyDescription(const QByteArray &id, const QByteArray &payload)
{
    if (payload.isEmpty() || payload.at(0) != 1)
        return -1;
    qsizetype at = -1;
    if (id == "COMM" || id == "USLT")
        at = 4;
    else if (id == "APIC") {
        const qsizetype nul = payload.indexOf('\0', 1);
        // Skips the zero after the MIME type and the picture type byte.
        at = nul < 0 ? -1 : nul + 2;
    }
    if (at < 0 || at + 2 > payload.size())
        return -1;
    return payload.at(at) == 0 && payload.at(at + 1) == 0 ? at : -1;
}

} // namespace

QByteArray mendedId3Tag(const QByteArray &header, const QByteArray &body, bool *changed)
{
    *changed = false;
    QByteArray out;
    qsizetype pos = 0;
    // A zero where an ID should start is padding.
    while (pos + 10 <= body.size() && body.at(pos) != 0) {
        const QByteArray id = body.mid(pos, 4);
        const quint32 size = boxbytes::getU32(body.constData() + pos + 4);
        if (size > quint32(body.size() - pos - 10))
            break;
        QByteArray frameHeader = body.mid(pos, 10);
        QByteArray payload = body.mid(pos + 10, qsizetype(size));
        const quint16 flags = boxbytes::getU16(frameHeader.constData() + 8);
        const qsizetype at = (flags & 0x00E0) ? -1 : emptyDescription(id, payload); // not compressed/encrypted
        if (at >= 0) {
            // The mark goes before the terminator: 01 "eng" 00 00 becomes 01 "eng" FF FE 00 00.
            // The payload grows by two bytes, so the frame size has to follow.
            payload.insert(at, "\xFF\xFE", 2);
            boxbytes::setU32(frameHeader.data() + 4, quint32(payload.size()));
            *changed = true;
        }
        out += frameHeader + payload;
        pos += 10 + qsizetype(size);
    }
    // Padding, or whatever could not be walked as frames, is kept as it is.
    out += body.mid(pos);
    QByteArray h = header;
    putSyncsafe(h.data() + 6, quint32(out.size()));
    return h + out;
}

QByteArray mendedId3Tag(const QByteArray &rendered, const QByteArray &extraFrames)
{
    const bool ours = rendered.size() >= 10 && rendered.startsWith("ID3") && rendered.at(3) == 3
        && !(uchar(rendered.at(5)) & 0xC0) // no unsynchronisation, no extended header
        && quint64(syncsafe(rendered.constData() + 6)) + 10 <= quint64(rendered.size());
    if (!ours) {
        if (extraFrames.isEmpty())
            return rendered;
        // The extra frames become a tag of their own, before whatever there was.
        bool unused = false;
        // The size in this header is zero because the other overload fills it in.
        return mendedId3Tag(QByteArray("ID3\x03\0\0\0\0\0\0", 10), extraFrames, &unused) + rendered;
    }
    const qsizetype size = qsizetype(syncsafe(rendered.constData() + 6));
    bool mended = false;
    // id3lib wrote no padding: the extra frames follow its last frame.
    return mendedId3Tag(rendered.left(10), rendered.mid(10, size) + extraFrames, &mended) + rendered.mid(10 + size);
}

} // namespace tagmoor::media
