// The pass-through rewriter on files of different layouts: media data untouched,
// offsets followed, padding reused.

#include "export/ExportFixtures.h"
#include "export/ExportTestSupport.h"
#include "platform/export/BoxBytes.h"
#include "platform/export/IsoRewriter.h"
#include "platform/export/MovieBox.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace tagmoor::media;
using namespace exporttest;

namespace {

// Rewrites the metadata of MP4 and QuickTime files and checks that the streams come through
// unchanged. A source is made by ffmpeg, copied from the corpus or patched together byte by byte;
// rewriteIsoFile then writes to an output that emptyFile has created beforehand. Results are
// judged from outside, with stream checksums, exiftool tags and ffprobe messages, and in places by
// looking at the boxes themselves. Damaged sources must instead give a failure with an error text.
QString emptyFile(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    return path;
}

// Offset of the first top-level box of the type, -1 when none.
qint64 topLevelOffset(const QString &path, const QByteArray &type)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    // Walks from box to box by adding up sizes: a first box of 32 bytes puts the next header at
    // 32. At least 8 bytes, a size and a type, must remain for another round.
    qint64 pos = 0;
    while (pos + 8 <= f.size()) {
        f.seek(pos);
        const QByteArray h = f.read(16);
        quint64 size = (quint64(uchar(h[0])) << 24) | (uchar(h[1]) << 16) | (uchar(h[2]) << 8) | uchar(h[3]);
        if (h.mid(4, 4) == type)
            return pos;
        // A 32-bit size of 1 means that the real size follows the type as 64 bits, big-endian. The
        // first round starts from 0 to drop that 1.
        if (size == 1)
            for (int i = 8; i < 16; ++i)
                size = (i == 8 ? 0 : size << 8) | uchar(h[i]);
        // A size below 8 cannot cover its own header, and 0 would keep the loop at the same place.
        if (size < 8)
            return -1;
        pos += qint64(size);
    }
    return -1;
}

MetadataItemList largeMetadata()
{
    // The 3000-character comment makes the movie box grow by a known minimum, which the padding
    // and 4 GiB tests rely on; the umlaut checks the text encoding.
    return {item("itsk", "%A9nam", QStringLiteral("Ein längerer Titel")),
            item("itsk", "%A9cmt", QString(3000, QLatin1Char('x')))};
}

} // namespace

TEST(IsoRewriter, FollowsTheMediaDataInEveryLayout)
{
    const QString folder = freshFolder("layouts");
    struct Case {
        const char *name;
        QString source;
    };
    auto clip = [&](const char *name, QStringList flags) {
        testsupport::ClipOptions o;
        o.seconds = 1.0;
        o.extraArgs = flags;
        return testsupport::makeClip(folder + "/" + name + ".mp4", o);
    };
    // The layouts differ in what has to be followed: with the movie box first, its growth shifts
    // the chunk offsets, while fragments carry positions of their own outside the movie box. The
    // last clip reserves 20000 bytes for the movie box.
    QList<Case> cases{
        {"movie box first", clip("faststart", {"-movflags", "+faststart"})},
        {"fragments with base offsets", clip("fragmented", {"-movflags", "frag_keyframe+empty_moov"})},
        {"fragments with random access", clip("mfra", {"-movflags", "frag_keyframe"})},
        {"reserved padding", clip("padded", {"-moov_size", "20000"})},
    };
    // Corpus samples are optional: a missing one is left out and the generated clips still run.
    for (const char *c : {"video/with-gps.mov", "video/no-tags.3g2", "video/itunes.mov", "audio/covr-junk.m4a"})
        if (!testsupport::corpus(c).isEmpty())
            cases.append({c, testsupport::copyCorpus(c, folder)});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.source.isEmpty());
        const QString out = emptyFile(c.source + ".out");
        IsoRewriteOptions o;
        o.type = OutputFileType::QuickTimeMovie;
        o.metadata = largeMetadata();
        const IsoRewriteResult r = rewriteIsoFile(c.source, out, o);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_EQ(streamChecksums(c.source), streamChecksums(out));
        EXPECT_EQ(testsupport::exiftool(out).value("ItemList:Title").toString(), QStringLiteral("Ein längerer Titel"));
        // At this log level ffprobe prints errors only, so empty output means it had no complaint
        // about the file.
        const auto probe = testsupport::run("ffprobe", {"-v", "error", out});
        EXPECT_TRUE(probe.err.isEmpty()) << probe.err.toStdString();
    }
    // Reserved padding absorbs the larger movie box: the media data does not move.
    const QString padded = folder + "/padded.mp4";
    // Compares with the output the loop wrote beside its source; the roughly 3000 added bytes have
    // to fit into the space reserved by the clip.
    EXPECT_EQ(topLevelOffset(padded, "mdat"), topLevelOffset(padded + ".out", "mdat"));
}

TEST(IsoRewriter, RefusesDamagedFiles)
{
    const QString folder = freshFolder("damaged");
    const QString good = testsupport::makeClip(folder + "/good.mp4");
    QFile f(good);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // The type stands 4 bytes into a box, after its size, so stepping back 4 gives the box start.
    const qint64 moov = bytes.indexOf("moov") - 4;
    struct Case {
        const char *name;
        QByteArray data;
    };
    QByteArray hugeChild = bytes;
    // Overwrites the size field of mvhd with almost 2 GiB, far more than its parent holds.
    hugeChild.replace(bytes.indexOf("mvhd") - 4, 4, QByteArray("\x7F\xFF\xFF\xF0", 4));
    QByteArray badStco = bytes;
    const qsizetype stco = bytes.indexOf("stco");
    // After the type come 4 bytes of version and flags, then the entry count, hence 8. The new
    // count of 0x0FFFFFFF entries at 4 bytes each would need about 1 GiB.
    badStco.replace(stco + 8, 4, QByteArray("\x0F\xFF\xFF\xFF", 4));
    const QList<Case> cases{{"not media", QByteArray(1000, 'x')},
                            {"truncated movie box", bytes.left(moov + 100)},
                            {"child larger than the movie box", hugeChild},
                            {"chunk table count past its box", badStco}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString src = folder + "/src.mp4";
        QFile w(src);
        ASSERT_TRUE(w.open(QIODevice::WriteOnly | QIODevice::Truncate));
        w.write(c.data);
        // Closing flushes the buffered bytes before the rewriter opens the file by name.
        w.close();
        const IsoRewriteResult r = rewriteIsoFile(src, emptyFile(folder + "/out.mp4"), {});
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.error.isEmpty());
    }
}

TEST(IsoRewriter, MediaDataPushedPast4GiBGetsCo64Offsets)
{
    // ftyp, moov, a small uuid box, a sparse free box and the media data just below 4 GiB:
    // the larger movie box pushes every chunk offset past 4 GiB.
    const QString folder = freshFolder("co64");
    testsupport::ClipOptions o;
    o.seconds = 1.0;
    o.extraArgs = {"-movflags", "+faststart"};
    const QString clip = testsupport::makeClip(folder + "/clip.mp4", o);
    QFile in(clip);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray bytes = in.readAll();
    const qsizetype moovAt = bytes.indexOf("moov") - 4, mdatAt = bytes.indexOf("mdat") - 4;
    ASSERT_GT(moovAt, 0);
    ASSERT_GT(mdatAt, moovAt);
    const quint32 moovSize = tagmoor::media::boxbytes::getU32(bytes.constData() + moovAt);
    // This box of 8 + 16 bytes keeps the free box from directly following the movie box.
    const QByteArray uuid = tagmoor::media::boxbytes::box("uuid", QByteArray(16, '\x11'));
    // With 50000 bytes from mdat to the end of the clip, newMdat is 4294967296 - 50000 - 2000 =
    // 4294915296. The added comment of 3000 characters is longer than the 2000 bytes left.
    const quint64 newMdat = (1ull << 32) - quint64(bytes.size() - mdatAt) - 2000; // last chunk ends 2000 bytes short
    QString error;
    // The parser takes the content without the 8-byte header, while serialize returns the box with
    // it, as the size check below shows.
    std::optional<MovieBox> movie = MovieBox::parse(bytes.mid(moovAt + 8, moovSize - 8), &error);
    ASSERT_TRUE(movie) << error.toStdString();
    const quint64 shift = newMdat - quint64(mdatAt);
    const std::optional<QByteArray> moov = movie->serialize([shift](quint64 x) { return std::optional<quint64>(x + shift); }, false, &error);
    ASSERT_TRUE(moov) << error.toStdString();
    // An unchanged size fits offset tables that are still 32 bits wide, so the source starts out
    // with stco.
    ASSERT_EQ(moov->size(), qsizetype(moovSize));
    const QString source = folder + "/sparse.mp4";
    {
        QFile out(source);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        const QByteArray head = bytes.left(moovAt) + *moov + uuid;
        out.write(head);
        QByteArray freeHeader;
        // The free box spans from the end of head to newMdat, header included; that is below 4
        // GiB, so a 32-bit size is enough.
        tagmoor::media::boxbytes::putU32(freeHeader, quint32(newMdat - quint64(head.size())));
        freeHeader.append("free");
        out.write(freeHeader);
        // Growing the file by resize writes no data for the gap, and the seek is needed because
        // resize does not move the write position.
        ASSERT_TRUE(out.resize(qint64(newMdat)));
        ASSERT_TRUE(out.seek(qint64(newMdat)));
        out.write(bytes.mid(mdatAt));
    }
    // Proves the hand-built source itself first, so that a later mismatch points to the rewrite.
    ASSERT_EQ(streamChecksums(clip), streamChecksums(source));
    const QString output = emptyFile(folder + "/out.mp4");
    IsoRewriteOptions options;
    options.type = OutputFileType::MPEG4;
    options.metadata = largeMetadata();
    const IsoRewriteResult r = rewriteIsoFile(source, output, options);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    QFile result(output);
    ASSERT_TRUE(result.open(QIODevice::ReadOnly));
    EXPECT_GT(result.size(), qint64(1ull << 32));
    // Reads just the front, where the movie box lies, not the whole 4 GiB.
    const QByteArray head = result.read(200000);
    EXPECT_GT(head.indexOf("co64"), 0);
    EXPECT_EQ(head.indexOf("stco"), -1);
    EXPECT_EQ(streamChecksums(clip), streamChecksums(output));
}

// Without the source's boxes (a removal, or a remuxed save), the output holds exactly the
// list; a packet the list carries as user data takes the list's title, so no reader sees
// the old one.
TEST(IsoRewriter, ListOnlyRewriteUpdatesACarriedUserDataPacket)
{
    const QString folder = freshFolder("listonly");
    const QString source = testsupport::makeClip(folder + "/clip.mov", {.seconds = 1, .extraArgs = {}});
    ASSERT_FALSE(source.isEmpty());
    const QByteArray packet =
        "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?><x:xmpmeta xmlns:x=\"adobe:ns:meta/\">"
        "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description rdf:about=\"\" "
        "xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">Old</rdf:li>"
        "</rdf:Alt></dc:title></rdf:Description></rdf:RDF></x:xmpmeta><?xpacket end=\"w\"?>";
    IsoRewriteOptions o;
    // The list contradicts itself on purpose: its title is New, while the packet it carries still
    // says Old.
    o.metadata = {item("itsk", "%A9nam", QStringLiteral("New")), item("udta", "XMP_", packet, kDataTypeRawData)};
    const QString out = emptyFile(folder + "/out.mov");
    const IsoRewriteResult r = rewriteIsoFile(source, out, o);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    const QJsonObject tags = testsupport::exiftool(out);
    EXPECT_EQ(tags.value("ItemList:Title").toString(), QStringLiteral("New"));
    // Reads the title out of the packet, which has to agree with the item list.
    EXPECT_EQ(tags.value("XMP-dc:Title").toString(), QStringLiteral("New"));
}
