// Date items, location text and carry-over of the video writers.
#include "writers/CarryOver.h"
#include "writers/DateItems.h"
#include "writers/DatePlacement.h"
#include "writers/LocationText.h"
#include "writers/WriteKeys.h"

#include "support/ScopedTimeZone.h"

#include <QTimeZone>
#include <gtest/gtest.h>

using namespace tagmoor;
using namespace tagmoor::writers;

namespace {

// Builds one source item from its key space and key. The value defaults to "v" for cases where
// only the identifier matters. Keys are given in their escaped spelling, such as "%A9gen", because
// the expected texts use the same form. The tests pass lists of these items to the date,
// carry-over and placement functions and compare the results through ids(), so no media file is
// needed.
media::MetadataItem item(const char *space, const char *key, const QString &value = QStringLiteral("v"))
{
    media::MetadataItem i;
    i.keySpace = QString::fromLatin1(space);
    i.key = QString::fromLatin1(key);
    i.value = value;
    return i;
}

// Flattens each item to "space/key=value" in list order, so one comparison covers identifier,
// value and position at once. A result with the right items in the wrong order fails too.
QStringList ids(const media::MetadataItemList &items)
{
    QStringList out;
    for (const auto &i : items)
        out << i.identifier() + QLatin1Char('=') + i.value.toString();
    return out;
}

} // namespace

TEST(LocationText, SignedJoin)
{
    // Latitude and longitude are joined with an explicit sign each: "37.33" gains a plus, while
    // "-122.03" keeps its minus and gets no second sign.
    EXPECT_EQ(locationText(QStringLiteral("37.33"), QStringLiteral("-122.03"), QStringLiteral("10")),
              QStringLiteral("+37.33-122.03+10"));
    // A missing altitude still leaves its sign at the end, as a bare "+".
    EXPECT_EQ(locationText(QStringLiteral("37.33"), QStringLiteral("-122.03"), QString()), QStringLiteral("+37.33-122.03+"));
    // Without a longitude there is no text at all, even though latitude and altitude are given.
    EXPECT_EQ(locationText(QStringLiteral("37.33"), QString(), QStringLiteral("1")), std::nullopt);
    EXPECT_EQ(locationText(QStringLiteral("-33.860000"), QStringLiteral("151.210000"), QStringLiteral("5.000000")),
              QStringLiteral("-33.860000+151.210000+5.000000"));
    // The sign comes in as text and the magnitude as a number, which is padded to six decimals:
    // 122.0309 becomes "122.030900".
    EXPECT_EQ(signedDecimalText(QStringLiteral("-"), 122.0309), QStringLiteral("-122.030900"));
}

TEST(DateRuleS, ReplacesEachSourceTripleOrAddsIsoDate)
{
    const media::MetadataItemList both = {item("uiso", "date"), item("itsk", "%A9gen"), item("udta", "date")};
    // The arguments are the source items, the new text and the old text. The result holds date
    // items only, so the genre is absent from it, and both date items take the new text under
    // their own identifiers.
    DateItems d = shootDateItems(both, QStringLiteral("2020:01:02 03:04:05"), QStringLiteral("2019:05:04 10:20:30"));
    EXPECT_EQ(ids(d.items), QStringList({"uiso/date=2020:01:02 03:04:05", "udta/date=2020:01:02 03:04:05"}));
    EXPECT_FALSE(d.quickTime);

    // Only in udta: replaced there, no uiso/date added.
    d = shootDateItems({item("udta", "date")}, QStringLiteral("N"), QStringLiteral("O"));
    EXPECT_EQ(ids(d.items), QStringList({"udta/date=N"}));

    // The mdta date sets the QuickTime flag.
    d = shootDateItems({item("mdta", "com.apple.quicktime.creationdate")}, QStringLiteral("N"), QStringLiteral("O"));
    EXPECT_TRUE(d.quickTime);
    // A typed date goes into each item in that item's own form; save, reload and sidecar alike.
    {
        // The expected offset depends on the local zone, so it is pinned here: Berlin is on summer
        // time in May, which gives +0200.
        const testsupport::ScopedTimeZone zone("Europe/Berlin");
        const media::MetadataItemList dated = {item("udta", "date"), item("mdta", "com.apple.quicktime.creationdate")};
        const QStringList expected = {"udta/date=2019:05:04 10:20:30",
                                      "mdta/com.apple.quicktime.creationdate=2019-05-04T10:20:30+0200"};
        EXPECT_EQ(ids(shootDateItems(dated, QStringLiteral("2019:05:04 10:20:30"), QStringLiteral("O")).items), expected);
        // The reload gets its date with dashes, yet udta/date must come out with colons, exactly
        // as from the typed text above.
        EXPECT_EQ(ids(reloadDateItems(dated, QStringLiteral("2019-05-04 10:20:30"), QStringLiteral("O")).items), expected);
        EXPECT_EQ(ids(sidecarDateItems(dated, QStringLiteral("2019:05:04 10:20:30")).items), expected);
    }

    // Unchanged text: the old value goes to uiso/date when it has 2 or more characters.
    d = shootDateItems({item("mdta", "com.apple.quicktime.creationdate")}, QStringLiteral("2019:05:04 10:20:30"),
                       QStringLiteral("2019:05:04 10:20:30"));
    // New and old text are equal here, so the mdta item is not rewritten and the QuickTime flag
    // stays off, although the source has that item.
    EXPECT_EQ(ids(d.items), QStringList({"uiso/date=2019:05:04 10:20:30"}));
    EXPECT_FALSE(d.quickTime);
    // One character is below the minimum of two, so an unchanged "x" yields nothing.
    d = shootDateItems({}, QStringLiteral("x"), QStringLiteral("x"));
    EXPECT_TRUE(d.items.isEmpty());
    // The old text is empty and so differs from the new one. With no date item in the source to
    // replace, the new text is added as uiso/date.
    d = shootDateItems({}, QStringLiteral("new"), QString());
    EXPECT_EQ(ids(d.items), QStringList({"uiso/date=new"}));
}

TEST(DateItems, SetterSidecarAndCreationCommand)
{
    // The date stands between two other items, so the results show whether its replacement keeps
    // that place.
    const media::MetadataItemList source = {item("itsk", "%A9nam", "T"), item("udta", "date", "old"),
                                            item("itsk", "%A9gen", "G")};
    // Unlike shootDateItems, this returns the whole list, and the udta date becomes uiso/date in
    // the same position instead of keeping its identifier.
    EXPECT_EQ(ids(dateSetterItems(source, QStringLiteral("D"))),
              QStringList({"itsk/%A9nam=T", "uiso/date=D", "itsk/%A9gen=G"}));
    // Without a date item in the source, the setter appends one at the end.
    EXPECT_EQ(ids(dateSetterItems({item("itsk", "%A9nam", "T")}, QStringLiteral("D"))),
              QStringList({"itsk/%A9nam=T", "uiso/date=D"}));
    EXPECT_EQ(ids(creationDateCommandItems(source, QStringLiteral("D"))),
              QStringList({"itsk/%A9nam=T", "uiso/date=D", "itsk/%A9gen=G"}));
    // The creation date command only replaces. A source without a date item comes back as it was,
    // where the setter above would add one.
    EXPECT_EQ(ids(creationDateCommandItems({item("itsk", "%A9nam", "T")}, QStringLiteral("D"))),
              QStringList({"itsk/%A9nam=T"}));

    const QDateTime utc(QDate(2019, 5, 4), QTime(8, 20, 30), QTimeZone::utc());
    // 08:20:30 UTC has to read 10:20:30, so the expected text presumes a local zone two hours
    // ahead of UTC on that day.
    EXPECT_EQ(sidecarDateText(utc), QStringLiteral("2019:05:04 10:20:30")) << "local wall time";
    DateItems d = sidecarDateItems({item("mdta", "com.apple.quicktime.creationdate")}, QStringLiteral("D"));
    EXPECT_TRUE(d.quickTime);
    EXPECT_EQ(creationDateCommandText(QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5))), QStringLiteral("2020:01:02 03:04:05"));
}

TEST(CarryOver, KeepsOthersInOrderAndDropsSameField)
{
    const media::MetadataItemList source = {
        item("itsk", "%A9nam", "old title"), item("itsk", "%A9gen", "Genre"),
        item("mdta", "com.apple.quicktime.make", "Old make"), item("udta", "%A9xyz", "+1+2/"),
        item("uiso", "date", "d"), item("mdta", "com.apple.quicktime.creationdate", "c"),
    };
    // Two of these stand in another key space than their counterparts in the source: comn/make
    // against mdta make, and uiso/loci against udta/%A9xyz. They still count as the same field, so
    // the old ones must go.
    const media::MetadataItemList fresh = {keys::makeItem(keys::kTitle, QStringLiteral("new")),
                                           keys::makeItem(keys::kMake, QStringLiteral("Make")),
                                           keys::makeItem(keys::kIsoLocation, QStringLiteral("+3+4+"))};
    // The fresh items come first in their own order, then the surviving source items in theirs.
    // Title, make and location are dropped from the source; genre and both dates remain.
    EXPECT_EQ(ids(carryOver(fresh, source)),
              QStringList({"itsk/%A9nam=new", "comn/make=Make", "uiso/loci=+3+4+", "itsk/%A9gen=Genre",
                           "uiso/date=d", "mdta/com.apple.quicktime.creationdate=c"}));
    // A rebuilt uiso/date replaces only its own identifier.
    EXPECT_EQ(ids(carryOver({keys::makeItem(keys::kIsoDate, QStringLiteral("n"))}, source)).filter(QStringLiteral("date"), Qt::CaseInsensitive),
              QStringList({"uiso/date=n", "mdta/com.apple.quicktime.creationdate=c"}));
    // A common creation date replaces every date item.
    EXPECT_EQ(ids(carryOver({keys::makeItem(keys::kCreationDate, QStringLiteral("n"))}, source)).filter(QStringLiteral("date"), Qt::CaseInsensitive),
              QStringList({"comn/creationDate=n"}));
}

TEST(DatePlacement, EachDateItemInItsOwnForm)
{
    const QDateTime date(QDate(2019, 7, 24), QTime(8, 25, 40), Qt::UTC); // 10:25:40 in Berlin
    const media::MetadataItemList source = {item("itsk", "%A9nam", "T"),
                                            item("mdta", "com.apple.quicktime.creationdate", "old"),
                                            item("itsk", "%A9day", "2001"), item("udta", "date", "old")};
    // The mdta and %A9day items take the ISO form with offset, and udta/date takes the colon form
    // without one. All three show local time, two hours after the UTC value, and the title passes
    // through untouched.
    EXPECT_EQ(ids(placeDate(source, date)),
              QStringList({"itsk/%A9nam=T", "mdta/com.apple.quicktime.creationdate=2019-07-24T10:25:40+0200",
                           "itsk/%A9day=2019-07-24T10:25:40+0200", "udta/date=2019:07:24 10:25:40"}));
    // Only a source without any date item gets "uiso/date".
    EXPECT_EQ(ids(placeDate({item("itsk", "%A9nam", "T")}, date)),
              QStringList({"itsk/%A9nam=T", "uiso/date=2019:07:24 10:25:40"}));
}
