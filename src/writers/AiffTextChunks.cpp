/*
 * Removes chosen text chunks from an AIFF or AIFC file, with a helper that maps ID3 frame names to
 * the matching chunk types. dropAiffTextChunks() first lists the chunks without changing anything,
 * then copies the ones to keep into a new file that replaces the old one on commit. Nothing to
 * drop, another file format or a damaged chunk list all count as success and leave the file as it
 * is.
 */
#include "writers/AiffTextChunks.h"

#include "platform/Log.h"
#include "platform/NativeFile.h"

#include <QFile>
#include <QSaveFile>
#include <QtEndian>

namespace tagmoor::writers {

namespace {
constexpr qint64 kCopyBlock = 1 << 20;

struct Chunk {
    QByteArray type;
    qint64 offset = 0; // of the header
    qint64 total = 0;  // header, body and pad byte
};

bool copyRange(QFile &in, QSaveFile &out, qint64 offset, qint64 length)
{
    if (!in.seek(offset))
        return false;
    // Copies in blocks of at most 1 MiB, so large sound data is not loaded whole. An early end of
    // the input gives an empty block and fails the copy.
    while (length > 0) {
        const QByteArray block = in.read(std::min(length, kCopyBlock));
        if (block.isEmpty() || out.write(block) != block.size())
            return false;
        length -= block.size();
    }
    return true;
}
} // namespace

QList<QByteArray> allAiffTextChunks() { return {"NAME", "AUTH", "(c) ", "ANNO", "COMT"}; }

QList<QByteArray> aiffTextChunksOf(const QList<QByteArray> &id3Frames)
{
    QList<QByteArray> types;
    for (const QByteArray &frame : id3Frames) {
        if (frame == "TIT2")
            types << "NAME";
        else if (frame == "TPE1")
            types << "AUTH";
        else if (frame == "TCOP")
            types << "(c) ";
        else if (frame == "COMM")
            types << "ANNO" << "COMT";
    }
    return types;
}

bool dropAiffTextChunks(const QString &path, const QList<QByteArray> &types, QString *error)
{
    auto fail = [error](const QString &text) {
        if (error)
            *error = text;
        return false;
    };
    if (types.isEmpty())
        return true;
    QFile in;
    if (!openFile(in, path, QIODevice::ReadOnly))
        return fail(QStringLiteral("%1 cannot be read").arg(path));
    const QByteArray head = in.read(12);
    if (head.size() < 12 || !head.startsWith("FORM") || (head.mid(8, 4) != "AIFF" && head.mid(8, 4) != "AIFC"))
        return true;
    const qint64 size = in.size();
    // The FORM size leaves out its own 8-byte header. A size larger than the file is cut to the
    // file's end.
    const qint64 end = std::min<qint64>(size, 8 + qint64(qFromBigEndian<quint32>(head.constData() + 4)));
    QList<Chunk> chunks;
    bool dropping = false;
    for (qint64 at = 12; at + 8 <= end;) {
        if (!in.seek(at))
            return fail(QStringLiteral("%1 cannot be read").arg(path));
        const QByteArray header = in.read(8);
        if (header.size() < 8)
            return fail(QStringLiteral("%1 cannot be read").arg(path));
        const qint64 body = qint64(qFromBigEndian<quint32>(header.constData() + 4));
        // Chunks start on even offsets, so an odd body has a pad byte that its size field omits: a
        // body of 5 takes 8 + 5 + 1 = 14 bytes.
        const qint64 total = 8 + body + (body & 1);
        if (at + 8 + body > end) { // leave a damaged file as the tag writer left it
            qCWarning(lcWriter) << "AIFF text chunks left in" << path << ": the chunk list is damaged";
            return true;
        }
        // The check above ignores the pad byte, so a last chunk lacking it is accepted and its
        // total is cut to what is there.
        chunks.append({header.left(4), at, std::min(total, end - at)});
        dropping = dropping || types.contains(header.left(4));
        at += total;
    }
    if (!dropping)
        return true;

    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return fail(QStringLiteral("%1 cannot be written").arg(path));
    // Starts at 4 for the form type, which the FORM size includes. Keeping one chunk of 26 bytes
    // gives 30.
    qint64 kept = 4;
    for (const Chunk &c : chunks)
        if (!types.contains(c.type))
            kept += c.total;
    QByteArray form = head;
    qToBigEndian<quint32>(quint32(kept), form.data() + 4);
    bool ok = out.write(form) == form.size();
    for (const Chunk &c : chunks)
        if (ok && !types.contains(c.type))
            ok = copyRange(in, out, c.offset, c.total);
    if (ok && end < size) // whatever followed the FORM chunk stays after it
        ok = copyRange(in, out, end, size - end);
    if (!ok) {
        out.cancelWriting();
        return fail(QStringLiteral("%1 could not be rewritten").arg(path));
    }
    return out.commit() || fail(QStringLiteral("%1 could not be replaced").arg(path));
}

} // namespace tagmoor::writers
