/*
 * Builds box files in memory, parses them with BoxReader::read and checks the BoxTree that comes
 * back: offsets, sizes, handler types and error texts. Sound files must give the full tree without
 * errors. Damaged ones must keep the boxes read up to the fault, and sometimes beyond it, while
 * isSound() turns false. The last tests cover the limits on depth and count, the layout of sample
 * entries and the sniffing of file types.
 */
#include "BoxBytes.h"
#include "platform/media/BoxReader.h"
#include "platform/media/MemoryByteSource.h"

#include <gtest/gtest.h>

using namespace tagmoor::media;
using namespace boxbytes;

namespace {
BoxTree treeOf(const QByteArray &bytes, BoxReader::Limits limits = {})
{
    // The source is a temporary that is gone once this returns, so the tests can only use what the
    // tree itself holds.
    return BoxReader::read(MemoryByteSource(bytes), limits);
}
} // namespace

TEST(BoxReader, ReadsNestedBoxesWithOffsetsAndBothSizeForms)
{
    const QByteArray udta = box("udta", box("\xA9nam", u16(2) + u16(0x55C4) + "hi"));
    const QByteArray moov = largeBox("moov", fullBox("mvhd", QByteArray(96, '\0')) + udta);
    const QByteArray file = ftyp() + moov + box("mdat", QByteArray(100, 'x'));
    const BoxTree tree = treeOf(file);

    EXPECT_TRUE(tree.isSound()) << tree.errors().join("; ").toStdString();
    ASSERT_EQ(tree.roots().size(), 3);
    const Box *m = tree.root("moov");
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->largeSize);
    // Four bytes of size, four of type and eight of 64-bit size make 16.
    EXPECT_EQ(m->headerSize, 16);
    EXPECT_EQ(m->offset, ftyp().size());
    EXPECT_EQ(m->size, moov.size());
    const Box *nam = tree.find("moov/udta/\xA9nam");
    ASSERT_NE(nam, nullptr);
    EXPECT_EQ(nam->typeName(), "%A9nam");
    // Two bytes of length, two of language and the two letters of "hi".
    EXPECT_EQ(nam->payloadSize(), 6);
    EXPECT_FALSE(tree.root("mdat")->isContainer()) << "media payload is never descended into";
    EXPECT_EQ(tree.majorBrand(), "isom");

    const QList<const Box *> chain = tree.ancestry(nam);
    ASSERT_EQ(chain.size(), 3);
    EXPECT_EQ(chain[0]->type, "moov");
    EXPECT_EQ(chain[1]->type, "udta");
    // The six boxes are ftyp, moov, mvhd, udta, the name atom and mdat.
    EXPECT_EQ(tree.flattened().size(), 6);
}

TEST(BoxReader, SizeZeroRunsToTheEndOfTheFile)
{
    const QByteArray file = ftyp() + u32(0) + QByteArray("mdat") + QByteArray(50, 'x');
    const BoxTree tree = treeOf(file);
    ASSERT_NE(tree.root("mdat"), nullptr);
    EXPECT_TRUE(tree.root("mdat")->sizeToEnd);
    // ftyp takes 20 bytes and mdat 8 + 50, so the box ends at 78, the file size.
    EXPECT_EQ(tree.root("mdat")->end(), file.size());
    EXPECT_TRUE(tree.isSound());
}

TEST(BoxReader, MetaWithAndWithoutVersionField)
{
    // ISO meta (full box) and QuickTime meta (no version) both expose their children.
    const QByteArray iso = fullBox("meta", hdlr("mdir") + box("ilst", QByteArray()));
    // Here the payload starts with the size of hdlr, where the ISO form has four version and flag
    // bytes. Taking one form for the other would shift every child by four bytes.
    const QByteArray qt = box("meta", hdlr("mdta") + box("keys", u32(0) + u32(0)));
    const BoxTree tree = treeOf(box("moov", box("udta", iso) + qt));
    ASSERT_NE(tree.find("moov/udta/meta/ilst"), nullptr);
    EXPECT_EQ(tree.find("moov/udta/meta")->handlerType, "mdir");
    ASSERT_NE(tree.find("moov/meta/keys"), nullptr);
    EXPECT_EQ(tree.find("moov/meta")->handlerType, "mdta");
}

TEST(BoxReader, QuickTimeUserDataTerminatorIsNoFault)
{
    // The four zero bytes are too short for an 8-byte box header. Stray bytes count as a fault
    // elsewhere, but at the end of udta they are a legal terminator.
    const QByteArray udta = box("udta", box("\xA9swr", u16(1) + u16(0) + "x") + u32(0));
    EXPECT_TRUE(treeOf(box("moov", udta)).isSound());
}

struct DamagedCase {
    const char *name;
    QByteArray bytes;
    int roots;  // top-level boxes still read
};

TEST(BoxReader, DamagedFilesKeepWhatWasReadAndReportTheFault)
{
    const QByteArray good = box("free", "abcd");
    QByteArray overrun = box("moov", box("udta", QByteArray(8, '\0')));
    // Offset 8 is the size field of udta, just after moov's own header. It held 16 and now claims
    // 200, while moov is only 24 bytes long.
    overrun.replace(8, 4, u32(200));  // child claims more than its parent holds
    // The root counts show two outcomes. A size that cannot be right, such as 3 or all ones in 64
    // bits, drops the box and leaves only 'free'. A size that merely runs past the end keeps the
    // box, so the count is 2.
    const QList<DamagedCase> cases = {
        {"size below header", good + u32(3) + QByteArray("junk") + QByteArray(20, 'x'), 1},
        {"size past end of file", good + u32(1000) + QByteArray("moov") + QByteArray(10, '\0'), 2},
        {"64-bit size out of range", good + u32(1) + QByteArray("moov") + u64(~0ull) + QByteArray(8, '\0'), 1},
        {"child overruns parent", good + overrun, 2},
        {"stray bytes after the last box", good + QByteArray("\x01\x02\x03", 3), 1},
    };
    for (const DamagedCase &c : cases) {
        SCOPED_TRACE(c.name);
        const BoxTree tree = treeOf(c.bytes);
        EXPECT_FALSE(tree.isSound());
        EXPECT_EQ(tree.roots().size(), c.roots);
        EXPECT_EQ(tree.roots().first().type, "free");
        // A box that was kept in spite of its size must be cut to the bytes that exist.
        for (const Box *b : tree.flattened())
            EXPECT_LE(b->end(), c.bytes.size());
    }
}

TEST(BoxReader, FaultTextsNameTheBoxEvenWithPercentSigns)
{
    // A type that escapes to "%25..." must not swallow the offset placeholder.
    const QByteArray file = box("free", "x") + u32(500) + QByteArray("%%%%") + QByteArray(8, '\0');
    const BoxTree tree = treeOf(file);
    ASSERT_EQ(tree.errors().size(), 1);
    // 'free' takes 8 + 1 = 9 bytes, so the bad box starts at offset 9. Each '%' of its type is
    // written as %25.
    EXPECT_EQ(tree.errors().first(), "box '%25%25%25%25' at offset 9 runs past its parent");
}

TEST(BoxReader, DepthAndCountAreBounded)
{
    QByteArray nested;
    // Each pass wraps the previous result, so the tree is 200 levels deep and the default limits
    // must stop the descent.
    for (int i = 0; i < 200; ++i)
        nested = box("trak", nested);
    const BoxTree deep = treeOf(nested);
    EXPECT_FALSE(deep.isSound());
    EXPECT_TRUE(deep.errors().join(' ').contains("deeper"));

    QByteArray many;
    for (int i = 0; i < 3000; ++i)
        many += box("free", QByteArray());
    BoxReader::Limits limits;
    limits.maxBoxes = 1000;
    const BoxTree wide = treeOf(box("moov", many), limits);
    EXPECT_FALSE(wide.isSound());
    // moov and its children make 3001 boxes; the reader may pass the limit of 1000 by one box at
    // most.
    EXPECT_LE(wide.flattened().size(), 1001);
}

TEST(BoxReader, SampleEntriesAreLaidOutByTheTrackHandler)
{
    QByteArray visual(78, '\0');
    // Width and height sit at offsets 24 and 26 of the 78 fixed bytes of a visual sample entry;
    // child boxes such as colr follow those bytes.
    visual.replace(24, 4, u16(640) + u16(360));
    const QByteArray avc1 = box("avc1", visual + box("colr", QByteArray("nclx") + u16(1) + u16(1) + u16(1) + QByteArray(1, '\0')));
    const QByteArray stsd = fullBox("stsd", u32(1) + avc1);
    // hdlr comes before minf, so the track's type "vide" is known by the time the sample entries
    // are reached. Without it nothing tells the reader to skip 78 bytes before looking for
    // children.
    const QByteArray trak = box("trak", box("mdia", fullBox("hdlr", u32(0) + QByteArray("vide") + QByteArray(13, '\0'))
                                                       + box("minf", box("stbl", stsd))));
    const BoxTree tree = treeOf(box("moov", trak));
    EXPECT_TRUE(tree.isSound()) << tree.errors().join("; ").toStdString();
    const Box *entry = tree.find("moov/trak/mdia/minf/stbl/stsd/avc1");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->handlerType, "vide");
    EXPECT_EQ(entry->childOffset, 78);
    EXPECT_NE(entry->child("colr"), nullptr);
}

TEST(BoxReader, SniffsIsoFilesOnly)
{
    EXPECT_TRUE(BoxReader::sniff(MemoryByteSource(ftyp())));
    EXPECT_FALSE(BoxReader::sniff(MemoryByteSource("ID3\x03\0\0\0\0\0\0")));
    EXPECT_FALSE(BoxReader::sniff(MemoryByteSource("RIFF\0\0\0\0WAVE")));
}

TEST(BoxReader, AFaultInsideAContainerKeepsTheContainersSiblings)
{
    // udta holds a child with an impossible size; the track after udta is still read.
    const QByteArray badUdta = box("udta", u32(4) + QByteArray("bad!") + QByteArray(8, '\0'));
    const QByteArray trak = box("trak", fullBox("tkhd", QByteArray(80, '\0')));
    // A size of 4 is less than the box header, so the reader cannot step over the bad child. The
    // size of udta itself still tells where trak begins.
    const BoxTree tree = treeOf(box("moov", badUdta + trak) + box("free", QByteArray()));
    EXPECT_FALSE(tree.isSound());
    ASSERT_NE(tree.find("moov/trak/tkhd"), nullptr);
    EXPECT_NE(tree.root("free"), nullptr);
}
