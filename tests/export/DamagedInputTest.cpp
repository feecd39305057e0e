// Damaged input never crashes the box and tag code: deterministic random mutations
// of real files (the ASan build checks every access).

#include "export/ExportFixtures.h"
#include "support/TestSupport.h"
#include "platform/export/Id3Mend.h"
#include "platform/export/IsoRewriter.h"
#include "platform/export/MovieBox.h"

#include <QFile>
#include <gtest/gtest.h>
#include <random>

using namespace tagmoor::media;
using namespace exporttest;

namespace {
// Overwrites one to eight random bytes and, for 32 of the 256 possible draws (one in eight), also
// cuts the data short. The input must not be empty, as positions are drawn from 0 to size - 1. The
// cut comes last because those positions are only valid for the full length.
QByteArray mutated(const QByteArray &original, std::mt19937 &rng)
{
    QByteArray data = original;
    std::uniform_int_distribution<int> count(1, 8);
    std::uniform_int_distribution<qsizetype> where(0, data.size() - 1);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int n = count(rng); n > 0; --n)
        data[where(rng)] = char(byte(rng));
    if (byte(rng) < 32)
        data.truncate(where(rng));
    return data;
}
} // namespace

TEST(DamagedInput, MutatedMoviesAreRewrittenOrRefused)
{
    const QString folder = freshFolder("mutated");
    testsupport::ClipOptions o;
    o.seconds = 0.2;
    o.width = 64;
    o.height = 48;
    // With faststart the moov box is placed before mdat, so the short head that gets mutated
    // contains it.
    o.extraArgs = {"-movflags", "+faststart", "-metadata", "title=x"};
    QFile f(testsupport::makeClip(folder + "/../small.mp4", o));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray original = f.readAll();
    // A box starts with a four-byte size ahead of its type, hence the step back. If "moov" were
    // missing, indexOf would give -1 and the assertion below would stop the test at -5.
    const qsizetype moov = original.indexOf("moov") - 4;
    ASSERT_GT(moov, 0);
    // Mutate the head (ftyp and moov), where the parsing happens.
    const QByteArray head = original.left(original.indexOf("mdat") + 4);
    // The fixed seed repeats the same damage on each run, so a failing round can be reproduced.
    std::mt19937 rng(4);
    int refused = 0;
    for (int i = 0; i < 300; ++i) {
        // The media bytes are appended unchanged. After a cut head they sit earlier in the file
        // than the offsets in moov say, which is one more kind of damage.
        const QByteArray data = mutated(head, rng) + original.mid(head.size());
        const QString src = folder + "/src.mp4", out = folder + "/out.mp4";
        QFile w(src);
        ASSERT_TRUE(w.open(QIODevice::WriteOnly | QIODevice::Truncate));
        w.write(data);
        w.close();
        QFile(out).open(QIODevice::WriteOnly | QIODevice::Truncate);
        IsoRewriteOptions options;
        options.metadata = {item("itsk", "%A9nam", QStringLiteral("t"))};
        const IsoRewriteResult r = rewriteIsoFile(src, out, options);
        if (!r.ok) {
            ++refused;
            EXPECT_FALSE(r.error.isEmpty());
        }
        QString error;
        // Skipping the eight bytes of size and type hands the parser the content of the box alone.
        MovieBox::parse(data.mid(moov + 8), &error);
    }
    // Without a single refusal the mutations would not be reaching anything the rewriter checks.
    EXPECT_GT(refused, 0);
}

TEST(DamagedInput, MutatedId3TagsAreMendedOrLeftAlone)
{
    QByteArray body;
    for (const char *id : {"TIT2", "COMM", "APIC"}) {
        QByteArray payload = QByteArray::fromHex(QByteArray(id) == "COMM" ? "01000000000" "0fffe4100" : "01ff fe41 00");
        if (QByteArray(id) == "APIC")
            payload = QByteArray::fromHex("0100030000ffd8ff");
        // A frame is its id, a four-byte size, two flag bytes and the payload. Only the lowest
        // size byte is filled in, which is enough for payloads this short.
        body += QByteArray(id) + QByteArray::fromHex("000000") + char(payload.size()) + QByteArray(2, '\0') + payload;
    }
    const QByteArray header = QByteArray::fromHex("49443303000000000000");
    bool changed = false;
    const QByteArray mended = mendedId3Tag(header, body, &changed);
    EXPECT_TRUE(changed);
    EXPECT_EQ(mended.size(), header.size() + body.size() + 4); // two marks of two bytes
    std::mt19937 rng(7);
    // There is nothing to compare for damaged tags; the calls only have to return.
    for (int i = 0; i < 2000; ++i)
        mendedId3Tag(header, mutated(body, rng), &changed);
}
