// The movie box tree: chunk offsets mapped, stco widened to co64.

#include "platform/export/BoxBytes.h"
#include "platform/export/MovieBox.h"

#include <gtest/gtest.h>

using namespace tagmoor::media;
using namespace tagmoor::media::boxbytes;

namespace {
QByteArray stco(const QList<quint32> &offsets)
{
    QByteArray p;
    putU32(p, uint32_t(offsets.size()));
    for (quint32 o : offsets)
        putU32(p, o);
    return fullBox("stco", 0, 0, p);
}
QByteArray moovPayload(const QByteArray &table)
{
    const QByteArray stbl = box("stbl", table);
    const QByteArray minf = box("minf", stbl);
    const QByteArray mdia = box("mdia", minf);
    return box("mvhd", QByteArray(100, '\0')) + box("trak", mdia) + box("udta", box("\xA9nam", "old"));
}
} // namespace

TEST(MovieBox, OffsetsPast4GiBSwitchToCo64)
{
    QString error;
    std::optional<MovieBox> movie = MovieBox::parse(moovPayload(stco({48, 1000, 4000000000u})), &error);
    ASSERT_TRUE(movie) << error.toStdString();
    EXPECT_EQ(movie->maxChunkOffset(), 4000000000ull);
    movie->removeMetadata();
    const quint64 shift = 1ull << 30;
    const auto map = [shift](quint64 o) -> std::optional<quint64> { return o + shift; };
    EXPECT_FALSE(movie->serialize(map, false, &error)); // does not fit 32 bits
    const std::optional<QByteArray> wide = movie->serialize(map, true, &error);
    ASSERT_TRUE(wide) << error.toStdString();
    EXPECT_EQ(quint64(wide->size()), movie->serializedSize(true));
    const qsizetype at = wide->indexOf("co64");
    ASSERT_GT(at, 0);
    EXPECT_EQ(wide->indexOf("udta"), -1);
    EXPECT_EQ(getU32(wide->constData() + at + 8), 3u);
    EXPECT_EQ(getU64(wide->constData() + at + 12), 48 + shift);
    EXPECT_EQ(getU64(wide->constData() + at + 28), 4000000000ull + shift);
    // An offset the mapping cannot place is an error, not a silent copy.
    EXPECT_FALSE(movie->serialize([](quint64) { return std::optional<quint64>(); }, true, &error));
    EXPECT_FALSE(error.isEmpty());
}

// Found by fuzz_movie_box: bytes after a chunk offset table's last entry made the
// announced size (which places the media data) differ from the bytes written.
TEST(MovieBox, SizeMatchesBytesForOddChunkOffsetTables)
{
    QByteArray trailing = stco({48, 1000});
    trailing.append(QByteArray(16, '\x7F'));
    setU32(trailing.data(), uint32_t(trailing.size()));
    QByteArray overstated = stco({48});
    setU32(overstated.data() + 12, 0xFFFFFFFFu); // entry count far beyond the payload
    const auto same = [](quint64 o) { return std::optional<quint64>(o); };
    for (const QByteArray &table : {trailing, overstated}) {
        QString error;
        const std::optional<MovieBox> movie = MovieBox::parse(moovPayload(table), &error);
        ASSERT_TRUE(movie) << error.toStdString();
        for (bool co64 : {false, true}) {
            EXPECT_LT(movie->serializedSize(co64), 1u << 20);
            const std::optional<QByteArray> bytes = movie->serialize(same, co64, &error);
            if (table == overstated) {
                EXPECT_FALSE(bytes);
                continue;
            }
            ASSERT_TRUE(bytes) << error.toStdString();
            EXPECT_EQ(quint64(bytes->size()), movie->serializedSize(co64));
        }
    }
}

// Offset tables with bytes after their last entry (seen in real files with the
// media data stripped): the declared box sizes must match what is written, or
// every box after the table is misread.
TEST(MovieBox, TrailingBytesAfterTheOffsetTableAreDropped)
{
    for (bool wide : {false, true}) {
        QByteArray table = stco({});
        table.append(QByteArray(20, '\0'));
        setU32(table.data(), uint32_t(table.size()));
        QString error;
        std::optional<MovieBox> movie = MovieBox::parse(moovPayload(table + stco({64})), &error);
        ASSERT_TRUE(movie) << error.toStdString();
        const auto map = [](quint64 o) -> std::optional<quint64> { return o + 100; };
        const std::optional<QByteArray> bytes = movie->serialize(map, wide, &error);
        ASSERT_TRUE(bytes) << error.toStdString();
        EXPECT_EQ(quint64(bytes->size()), movie->serializedSize(wide));
        // Reparse: the second table must still be found intact.
        std::optional<MovieBox> again = MovieBox::parse(bytes->mid(8), &error);
        ASSERT_TRUE(again) << error.toStdString();
        EXPECT_EQ(again->maxChunkOffset(), 164u);
    }
}
