// The media table model: columns, sort rules with their flags, refills.
#include "LibraryTestHelpers.h"

#include "library/MediaSort.h"
#include "library/MediaTableModel.h"

#include <QBrush>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace tagmoor;
using namespace tagmoor::library;
using librarytest::record;

namespace {

// Reads the model's own record list instead of its cells, so order checks do not depend on how
// data() formats a name.
QStringList names(const MediaTableModel &model)
{
    QStringList out;
    for (const IKImageItemPtr &r : model.mediaList())
        out << r->fileName();
    return out;
}

// The order of the list becomes the import order, which a refill is expected to restore after a
// sort.
std::vector<IKImageItemPtr> namedRecords(const QStringList &list)
{
    std::vector<IKImageItemPtr> records;
    for (const QString &n : list)
        records.push_back(record(n));
    return records;
}

TEST(MediaTable, ColumnsTitlesAndWhiteText)
{
    MediaTableModel model;
    model.refill(namedRecords({QStringLiteral("a.mp3")}));
    const QStringList titles{"Media Name", "Media Size", "Media Length", "Media Kind",
                             "Media Artist", "Media Album", "Media Created Date"};
    const QStringList ids{"Name", "Size", "Time", "Type", "Artist", "Album", "Date"};
    ASSERT_EQ(model.columnCount(), 7);
    for (int c = 0; c < 7; ++c) {
        // The same header section answers twice: the visible title under the default display role,
        // and a short column id under UserRole.
        EXPECT_EQ(model.headerData(c, Qt::Horizontal).toString(), titles[c]);
        EXPECT_EQ(model.headerData(c, Qt::Horizontal, Qt::UserRole).toString(), ids[c]);
    }
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), QStringLiteral("a.mp3"));
    // Absent fields show the empty text.
    EXPECT_EQ(model.data(model.index(0, 4)).toString(), QString());
    EXPECT_EQ(model.data(model.index(0, 4), Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::white));
    // The model has one row, so row 3 does not exist; data() has to return an invalid value
    // instead of reaching past its records.
    EXPECT_FALSE(model.data(model.index(3, 0)).isValid());
}

TEST(MediaTable, NameSortWithPunctuationAndEmptyNames)
{
    MediaTableModel model;
    model.refill(namedRecords({QStringLiteral("_x"), QString(""), QStringLiteral("A"), QStringLiteral("b")}));
    model.sortByColumnClick(0);
    // The first click on Name sorts Z to A. Seen from A to Z, empty names come first, then names
    // starting with punctuation, then the rest without regard to case; the second click shows that
    // order.
    EXPECT_EQ(names(model), (QStringList{"b", "A", "_x", ""}));
    model.sortByColumnClick(0);
    EXPECT_EQ(names(model), (QStringList{"", "_x", "A", "b"}));
}

TEST(MediaTable, TextsCompareIgnoringCaseAndDiacritics)
{
    MediaTableModel model;
    model.refill(namedRecords({QStringLiteral("écho"), QStringLiteral("Delta"), QStringLiteral("fox"),
                               QStringLiteral("ECHO2")}));
    model.sortByColumnClick(0);  // Z to A
    // The names compare as "fox", "echo2", "echo" and "delta". By plain code units é lies beyond
    // all ASCII letters, and "écho" would come out on top.
    EXPECT_EQ(names(model), (QStringList{"fox", "ECHO2", "écho", "Delta"}));
}

TEST(MediaTable, FoldedKeysOfAsciiAndOtherTexts)
{
    struct Case {
        QString text;
        QString folded;
    };
    // The characters @ [ ` { are the direct neighbours of A-Z and a-z in ASCII, so a range check
    // that is off by one would change them. Ø is lowered but keeps its stroke, since Unicode gives
    // it no decomposition, while É splits into E and an accent that is dropped.
    const Case cases[] = {
        {QStringLiteral("Hello World 42.mp3"), QStringLiteral("hello world 42.mp3")},
        {QStringLiteral("[Live] AZ az @`{"), QStringLiteral("[live] az az @`{")},
        {QStringLiteral("ÉCHO"), QStringLiteral("echo")},
        {QStringLiteral("Ça Ünd Øre"), QStringLiteral("ca und øre")},
        {QStringLiteral("ﬁle"), QStringLiteral("file")},  // a compatibility ligature decomposes
        {QString(), QString()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(foldedSortText(c.text), c.folded) << c.text.toStdString();
}

TEST(MediaTable, SizeTimeAndDateSortSmallToLargeFirst)
{
    std::vector<IKImageItemPtr> records = namedRecords({"big", "small", "mid", "tiny"});
    // The sizes are texts with units, picked so that comparing them as strings fails: "1.20 GB"
    // would come before "12.50 MB" and "512 bytes" last. By value the order is 512 bytes, 1 KB,
    // 12.5 MB, 1.2 GB.
    const char *sizes[] = {"12.50 MB", "1.00 KB", "1.20 GB", "512 bytes"};
    const double seconds[] = {30, 5, 100, 1};
    for (size_t i = 0; i < records.size(); ++i) {
        records[i]->setFileSize(QString::fromLatin1(sizes[i]));
        records[i]->setFileduration(seconds[i]);
    }
    records[0]->setFileCreateDate(QDateTime(QDate(2020, 1, 1), QTime(0, 0)));
    records[2]->setFileCreateDate(QDateTime(QDate(2019, 1, 1), QTime(0, 0)));
    records[3]->setFileCreateDate(QDateTime(QDate(2021, 1, 1), QTime(0, 0)));

    MediaTableModel model;
    model.refill(records);
    // Unlike Name, this column starts with the smallest value on its first click.
    model.sortByColumnClick(1);
    EXPECT_EQ(names(model), (QStringList{"tiny", "small", "big", "mid"}));
    model.sortByColumnClick(1);
    EXPECT_EQ(names(model), (QStringList{"mid", "big", "small", "tiny"}));

    // Refilling restores the import order, so the result for the next column cannot lean on the
    // sort before it.
    model.refill(records);
    model.sortByColumnClick(2);
    EXPECT_EQ(names(model), (QStringList{"tiny", "small", "big", "mid"}));

    // "small" has no date and keeps its place.
    model.refill(records);
    model.sortByColumnClick(6);
    // The undated record stays at index 1 while the dated ones are ordered among slots 0, 2 and 3:
    // 2019, 2020, 2021. The second click reverses those three and again leaves index 1 alone.
    EXPECT_EQ(names(model), (QStringList{"mid", "small", "big", "tiny"}));
    model.sortByColumnClick(6);
    EXPECT_EQ(names(model), (QStringList{"tiny", "small", "big", "mid"}));
}

TEST(MediaTable, SevenIndependentDirectionFlags)
{
    MediaTableModel model;
    model.refill(namedRecords({"a", "b"}));
    model.sortByColumnClick(0);
    model.sortByColumnClick(1);
    model.sortByColumnClick(1);
    // A click flips only its own column's flag, which starts out false. One click leaves Name at
    // true, two bring Size back to false, and Artist, never clicked, is still false at the end.
    EXPECT_TRUE(model.sortFlags().flag(MediaColumn::Name));
    EXPECT_FALSE(model.sortFlags().flag(MediaColumn::Size));
    model.sortByColumnClick(0);  // Name's second click: A to Z, whatever Size did
    EXPECT_EQ(names(model), (QStringList{"a", "b"}));
    EXPECT_FALSE(model.sortFlags().flag(MediaColumn::Artist));
}

TEST(MediaTable, RefillAppendsRowsUnlessSorted)
{
    std::vector<IKImageItemPtr> items = namedRecords({"c", "a"});
    MediaTableModel model;
    model.refill(items);
    // Later counts are compared with this value, so it does not matter whether the first refill
    // was itself a reset.
    const int resetsAfterFirst = model.resetCount();
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);

    items.push_back(record("b"));
    model.refill(items);
    // Records added at the end must arrive as inserted rows, because a reset makes attached views
    // drop their selection.
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(reset.count(), 0);
    EXPECT_EQ(names(model), (QStringList{"c", "a", "b"}));

    // A refill undoes a sort: back to import order, by a reset.
    model.sortByColumnClick(0);
    EXPECT_TRUE(model.isSorted());
    items.push_back(record("d"));
    model.refill(items);
    EXPECT_FALSE(model.isSorted());
    EXPECT_EQ(names(model), (QStringList{"c", "a", "b", "d"}));
    // One more than after the first refill: the refill of the sorted table counted as a reset,
    // while neither the append nor the sort did.
    EXPECT_EQ(model.resetCount(), resetsAfterFirst + 1);

    // A removal in the item list rebuilds too.
    items.erase(items.begin());
    // The first record is gone, so the shown rows are no longer the start of the list and
    // appending cannot bring them in line.
    model.refill(items);
    EXPECT_EQ(names(model), (QStringList{"a", "b", "d"}));
}

TEST(MediaTable, TextOrderMatchesFoldedTextsPastTheKeyHeads)
{
    // Texts that tie on their first units, are prefixes of each other or hold
    // units beyond Latin-1: the order is that of the folded texts.
    const QStringList texts{"abc", "ab", "Abd", "abc\u0000", "ab c", "abcdefghij2", "abcdefghij1", "\u4e2d\u6587",
                            "\u4e2d", "Ecole", "École", "ecolf", "a", "!b", "", "zz"};
    std::vector<IKImageItemPtr> records = namedRecords(texts);
    sortMediaList(records, MediaColumn::Name, false);  // A to Z: empty first
    QStringList expected = texts;
    // The expected order is built separately: rank 0 for empty texts, 1 for leading punctuation, 2
    // for the rest, then the folded text within a rank. "Ecole" and "École" fold alike and keep
    // their input order here, so sortMediaList has to be stable too.
    std::stable_sort(expected.begin(), expected.end(), [](const QString &a, const QString &b) {
        const auto rank = [](const QString &t) { return t.isEmpty() ? 0 : t.front().isPunct() ? 1 : 2; };
        if (rank(a) != rank(b))
            return rank(a) < rank(b);
        // Two empty texts have to compare as equal, since a sort predicate may not put both before
        // each other.
        return rank(a) != 0 && foldedSortText(a) < foldedSortText(b);
    });
    QStringList sorted;
    for (const IKImageItemPtr &r : records)
        sorted << r->fileName();
    EXPECT_EQ(sorted, expected);
}

TEST(MediaTable, SortFollowsTextsEditedSinceTheLastSort)
{
    std::vector<IKImageItemPtr> items = namedRecords({"b", "a", "c"});
    items[0]->setFileSize(QStringLiteral("2.00 KB"));
    items[1]->setFileSize(QStringLiteral("1.00 KB"));
    items[2]->setFileSize(QStringLiteral("3.00 KB"));
    MediaTableModel model;
    model.refill(items);
    model.sortByColumnClick(0);  // Z to A
    EXPECT_EQ(names(model), (QStringList{"c", "b", "a"}));
    // The edits go through record pointers shared with the model, without any notice to it. Sort
    // keys kept from the first click would still file "Zed" under "a" and put it first.
    items[1]->setFileName(QStringLiteral("Zed"));
    items[2]->setFileSize(QStringLiteral("512 bytes"));
    model.sortByColumnClick(0);  // A to Z
    EXPECT_EQ(names(model), (QStringList{"b", "c", "Zed"}));
    model.sortByColumnClick(1);  // small to large
    // By the edited sizes the order is 512 bytes, 1 KB, 2 KB; with the old 3 KB, "c" would be
    // last.
    EXPECT_EQ(names(model), (QStringList{"c", "Zed", "b"}));
}

TEST(MediaTable, RefillAfterAnAppendAddsOneRowOrRebuilds)
{
    std::vector<IKImageItemPtr> items = namedRecords({"a", "b"});
    MediaTableModel model;
    model.refill(items);
    const int resets = model.resetCount();
    items.push_back(record("c"));
    model.refillAfterAppend(items);
    // The list has not grown since the last call, so this one must neither add a row nor reset.
    model.refillAfterAppend(items);  // a hand-off without a record
    EXPECT_EQ(model.resetCount(), resets);
    EXPECT_EQ(names(model), (QStringList{"a", "b", "c"}));

    // Changed elsewhere as well: the whole list is shown again.
    items.erase(items.begin() + 1);
    items.push_back(record("d"));
    items.push_back(record("e"));
    model.refillAfterAppend(items);
    EXPECT_EQ(names(model), (QStringList{"a", "c", "d", "e"}));
    // Here the length stays at four while the first record is replaced, which by length looks like
    // a hand-off without a record.
    items.erase(items.begin());
    items.insert(items.begin(), record("x"));
    model.refillAfterAppend(items);
    EXPECT_EQ(names(model), (QStringList{"x", "c", "d", "e"}));
    EXPECT_EQ(model.resetCount(), resets + 2);

    // A sorted table goes back to import order.
    model.sortByColumnClick(0);
    // Only one record is new, but adding it below the sorted rows would leave the others out of
    // import order.
    items.push_back(record("f"));
    model.refillAfterAppend(items);
    EXPECT_FALSE(model.isSorted());
    EXPECT_EQ(names(model), (QStringList{"x", "c", "d", "e", "f"}));
}

TEST(MediaTable, RecordsOfSelectedRowsFollowTheSort)
{
    MediaTableModel model;
    model.refill(namedRecords({"a", "c", "b"}));
    model.sortByColumnClick(0);  // c, b, a
    // Row 9 does not exist and is skipped, row 0 is asked for twice but returned once, and the
    // records come in row order, not in the order of the request.
    const QList<IKImageItemPtr> picked = model.recordsAt({2, 0, 9, 0});
    ASSERT_EQ(picked.size(), 2);
    EXPECT_EQ(picked[0]->fileName(), QStringLiteral("c"));
    EXPECT_EQ(picked[1]->fileName(), QStringLiteral("a"));
}

TEST(MediaTable, ThumbnailProviderFeedsTheNameCell)
{
    MediaTableModel model;
    auto r = record("v.mov");
    model.refill({r});
    QImage ready;
    // The lambda captures the image by reference, so assigning it later changes the provider's
    // answer. While it is null, the name cell has no decoration.
    model.setThumbnailProvider([&](const IKImageItemPtr &) { return ready; });
    EXPECT_FALSE(model.data(model.index(0, 0), Qt::DecorationRole).isValid());
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    ready = QImage(16, 16, QImage::Format_RGB32);
    // The record's address identifies the row to refresh. The model must announce the change once
    // and then hand out the new image, not the earlier empty answer.
    model.thumbnailReady(r.get());
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(model.data(model.index(0, 0), Qt::DecorationRole).value<QImage>().size(), QSize(16, 16));
    EXPECT_FALSE(model.data(model.index(0, 1), Qt::DecorationRole).isValid());
}

} // namespace
