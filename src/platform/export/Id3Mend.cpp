#include "platform/export/Id3Mend.h"

#include "platform/NativePath.h"
#include "platform/export/BoxBytes.h"
#include "platform/export/FileCopy.h"
#include "platform/export/TemporaryOutput.h"
#include "platform/export/TopLevelBoxes.h"

#include <QFile>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
            payload.insert(at, "\xFF\xFE", 2);
            boxbytes::setU32(frameHeader.data() + 4, quint32(payload.size()));
            *changed = true;
        }
        out += frameHeader + payload;
        pos += 10 + qsizetype(size);
    }
    out += body.mid(pos);
    QByteArray h = header;
    putSyncsafe(h.data() + 6, quint32(out.size()));
    return h + out;
}

bool mendId3Utf16(const QString &path, QString *error, const QByteArray &extraFrames)
{
    const int in = ::open(encodePath(path).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        if (error)
            *error = QStringLiteral("The file could not be opened.");
        return false;
    }
    struct stat st {};
    ::fstat(in, &st);
    QByteArray header, body;
    bool ok = readExactly(in, 0, 10, &header) && header.startsWith("ID3") && header.at(3) == 3
        && !(uchar(header.at(5)) & 0xC0); // no unsynchronisation, no extended header
    quint32 size = ok ? syncsafe(header.constData() + 6) : 0;
    ok = ok && quint64(size) + 10 <= quint64(st.st_size) && readExactly(in, 10, size, &body);
    // Where the audio begins: after the tag, or at the start when there is none.
    quint64 audioStart = ok ? 10 + quint64(size) : 0;
    if (!ok && !extraFrames.isEmpty()) {
        // No tag of ours yet: the extra frames become the whole tag.
        header = QByteArray("ID3\x03\0\0\0\0\0\0", 10);
        body.clear();
        audioStart = 0;
        ok = true;
    }
    bool changed = !extraFrames.isEmpty();
    if (ok)
        body += extraFrames; // id3lib wrote no padding

    bool mended = false;
    const QByteArray tag = ok ? mendedId3Tag(header, body, &mended) : QByteArray();
    changed = changed || mended;
    if (!changed) {
        ::close(in);
        return true;
    }
    TemporaryOutput temp(path);
    bool written = temp.isValid();
    if (written) {
        const int out = openEmptyForWriting(temp.path());
        FileCopier copier(in, out);
        written = out >= 0 && copier.write(tag) && copier.copyRange(audioStart, quint64(st.st_size) - audioStart);
        if (out >= 0)
            ::close(out);
    }
    ::close(in);
    if (!written || !temp.commit(true)) {
        if (error)
            *error = QStringLiteral("The repaired tag could not be written.");
        return false;
    }
    return true;
}

} // namespace tagmoor::media
