// Dropping AIFF text chunks: sizes and pad bytes kept right, anything that is
// no well-formed AIFF left alone.
#include "writers/AiffTextChunks.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace tagmoor::writers;

namespace {
// Builds one chunk: a type of exactly four characters, the size in big-endian order, the body, and
// a zero byte if the body is odd. The size leaves out that pad byte: "Title" is stored as size 5
// but takes 6 bytes, 14 with the header.
QByteArray chunk(const QByteArray &type, const QByteArray &body)
{
    QByteArray c = type;
    c.append(4, '\0');
    qToBigEndian<quint32>(quint32(body.size()), c.data() + 4);
    c.append(body);
    if (body.size() & 1)
        c.append('\0');
    return c;
}
QByteArray form(const QByteArray &kind, const QByteArray &chunks)
{
    QByteArray f("FORM\0\0\0\0", 8);
    // The size covers the four bytes of the kind and the chunks with their padding, but not the
    // first eight bytes.
    qToBigEndian<quint32>(quint32(4 + chunks.size()), f.data() + 4);
    return f + kind + chunks;
}
QByteArray roundTrip(const QTemporaryDir &dir, const QByteArray &bytes, const QList<QByteArray> &types, bool *ok)
{
    const QString path = dir.filePath(QStringLiteral("t.aif"));
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
    // Closed before the call so that the bytes are on disk; the file is then read again from the
    // start.
    f.close();
    QString error;
    *ok = dropAiffTextChunks(path, types, &error);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}
} // namespace

TEST(AiffTextChunks, DropsTheNamedChunksAndNothingElse)
{
    QTemporaryDir dir;
    const QByteArray comm = chunk("COMM", QByteArray(18, '\1'));
    const QByteArray name = chunk("NAME", "Title"); // odd: one pad byte
    const QByteArray ssnd = chunk("SSND", QByteArray(9, '\2'));
    const QByteArray auth = chunk("AUTH", "Au");
    const QByteArray id3 = chunk("ID3 ", QByteArray(10, '\3'));
    // Expected files are built with form, so the outer size must shrink with the chunks: the first
    // row loses 14 bytes for NAME and 10 for AUTH. In the damaged row NAME claims 5 bytes but only
    // 3 are left, and the file must stay as it was.
    const struct {
        const char *what;
        QByteArray in;
        QList<QByteArray> types;
        QByteArray out;
    } cases[] = {
        {"AIFF", form("AIFF", comm + name + ssnd + auth + id3), allAiffTextChunks(), form("AIFF", comm + ssnd + id3)},
        {"AIFF-C, only the title", form("AIFC", name + comm + auth), aiffTextChunksOf({"TIT2"}), form("AIFC", comm + auth)},
        {"nothing to drop", form("AIFF", comm + ssnd), allAiffTextChunks(), form("AIFF", comm + ssnd)},
        {"bytes after the FORM stay", form("AIFF", name + comm) + "tail", allAiffTextChunks(), form("AIFF", comm) + "tail"},
        {"damaged chunk list", form("AIFF", comm + name).chopped(3), allAiffTextChunks(), form("AIFF", comm + name).chopped(3)},
        {"no AIFF", chunk("RIFF", "WAVEname"), allAiffTextChunks(), chunk("RIFF", "WAVEname")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        bool ok = false;
        EXPECT_EQ(roundTrip(dir, c.in, c.types, &ok).toHex().toStdString(), c.out.toHex().toStdString());
        // Finding nothing to drop, or a file that is no AIFF, counts as success.
        EXPECT_TRUE(ok);
    }
    // One tag may stand for several chunks, as COMM does, or for none, as TALB does.
    EXPECT_EQ(aiffTextChunksOf({"COMM", "TALB"}), (QList<QByteArray>{"ANNO", "COMT"}));
}
