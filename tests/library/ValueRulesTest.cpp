// Location, date, keyword and artwork rules.
#include "LibraryTestHelpers.h"

#include "library/DateRule.h"
#include "library/LocationRule.h"
#include "library/ValueRules.h"

#include <gtest/gtest.h>

using namespace tagmoor;
using namespace tagmoor::library;
using librarytest::item;

namespace {

// One input text and the six values expected from it. A null sign means that the part is absent
// and its number stays 0.
struct LocationCase {
    const char *text;
    const char *latSign;
    double lat;
    const char *lonSign;
    double lon;
    const char *altSign;
    double alt;
};

// GoogleTest finds this overload through the type's namespace and prints the text in failure
// messages; without it the struct would be shown as raw bytes.
void PrintTo(const LocationCase &c, std::ostream *os) { *os << c.text; }

class LocationRuleTest : public ::testing::TestWithParam<LocationCase> {};

TEST_P(LocationRuleTest, ScansSignsAndMagnitudes)
{
    const LocationCase &c = GetParam();
    IKImageItem r;
    // Sign and magnitude land in separate fields: "-122.0090" gives the sign "-" and the positive
    // number 122.009. Code that needs the signed coordinate has to combine the two.
    applyLocationRule(r, QString::fromLatin1(c.text));
    auto sign = [](const char *s) { return s ? QString::fromLatin1(s) : QString(); };
    EXPECT_EQ(r.latitudeFormat(), sign(c.latSign));
    EXPECT_DOUBLE_EQ(r.filelatitude(), c.lat);
    EXPECT_EQ(r.longtitudeFormat(), sign(c.lonSign));
    EXPECT_DOUBLE_EQ(r.filelongtitude(), c.lon);
    EXPECT_EQ(r.AtitudeFormat(), sign(c.altSign));
    EXPECT_DOUBLE_EQ(r.fileAtitude(), c.alt);
}

// The number of signed parts decides what is filled: three give latitude, longitude and altitude,
// two leave the altitude alone, and a text without signs sets nothing. A lone "+12.5" sets the
// latitude sign but leaves its number at 0.
INSTANTIATE_TEST_SUITE_P(
    Texts, LocationRuleTest,
    ::testing::Values(
        LocationCase{"+37.3349-122.0090+010.000/", "+", 37.3349, "-", 122.009, "+", 10.0},
        // Two signed parts (no altitude, as iTunes and phones write it): latitude and longitude.
        LocationCase{"+48.8577+002.2950/", "+", 48.8577, "+", 2.295, nullptr, 0},
        LocationCase{"-33.8688+151.2093-005.5/", "-", 33.8688, "+", 151.2093, "-", 5.5},
        LocationCase{"+32.0929+034.8620+028.516/", "+", 32.0929, "+", 34.862, "+", 28.516},
        LocationCase{"garbage", nullptr, 0, nullptr, 0, nullptr, 0},
        LocationCase{"+12.5", "+", 0, nullptr, 0, nullptr, 0}));

TEST(LocationRule, EmptyTextKeepsAnEarlierLocation)
{
    IKImageItem r;
    applyLocationRule(r, QStringLiteral("+1.5+2.5+3/"));
    // An empty text must return without touching the record, so that a later source lacking a
    // location cannot wipe out one already found.
    applyLocationRule(r, QString());
    EXPECT_DOUBLE_EQ(r.filelongtitude(), 2.5);
    EXPECT_EQ(r.latitudeFormat(), QStringLiteral("+"));
}

struct DateCase {
    const char *value;
    const char *text;      // expected shootDateStr
    const char *localDate; // expected shootDate as local "yyyy-MM-dd HH:mm:ss", null: unchanged
};

void PrintTo(const DateCase &c, std::ostream *os) { *os << c.value; }

class DateRuleTest : public ::testing::TestWithParam<DateCase> {};

TEST_P(DateRuleTest, NormalisesTextAndDate)
{
    const DateCase &c = GetParam();
    IKImageItem r;
    // A marker date that none of the inputs contains. If a text does not parse, finding this value
    // again shows that the rule left the date alone.
    const QDateTime earlier(QDate(2000, 1, 1), QTime(0, 0));
    r.setShootDate(earlier);
    applyDateRule(r, QString::fromLatin1(c.value));
    EXPECT_EQ(r.shootDateStr(), QString::fromLatin1(c.text));
    if (c.localDate)
        EXPECT_EQ(r.shootDate().toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                  QString::fromLatin1(c.localDate));
    else
        EXPECT_EQ(r.shootDate(), earlier);
}

// The expected times hold only when the local zone is Berlin. Example: 11:25:40+0300 is 08:25:40
// UTC, and July adds two hours, giving 10:25:40. The January row adds just one hour, so both
// summer and winter time are covered. A text without an offset, such as the one with colons in its
// date, keeps its spelling while the date is still parsed.
INSTANTIATE_TEST_SUITE_P(
    Values, DateRuleTest,
    ::testing::Values(
        // A text with an offset or "Z" names an instant, shown as Berlin wall time.
        DateCase{"2019-05-04T10:20:30+0200", "2019-05-04 10:20:30", "2019-05-04 10:20:30"},
        DateCase{"2019-07-24T11:25:40+0300", "2019-07-24 10:25:40", "2019-07-24 10:25:40"},
        DateCase{"2019-05-04T10:20:30Z", "2019-05-04 12:20:30", "2019-05-04 12:20:30"},
        DateCase{"2019-05-04T10:20:30-0700", "2019-05-04 19:20:30", "2019-05-04 19:20:30"},
        DateCase{"2020-01-02T03:04:05Z", "2020-01-02 04:04:05", "2020-01-02 04:04:05"},
        DateCase{"2019-05-04T10:20:30.123456Z", "2019-05-04 12:20:30", "2019-05-04 12:20:30"},
        DateCase{"2019-05-04T10:20:30.5+02:00", "2019-05-04 10:20:30", "2019-05-04 10:20:30"},
        DateCase{"2019:05:04 10:20:30", "2019:05:04 10:20:30", "2019-05-04 10:20:30"},
        // A text that parses nowhere still replaces the text, not the date.
        DateCase{"someday", "someday", nullptr},
        DateCase{"2019-05-04", "2019-05-04", nullptr},
        // With a "+" that names no instant, only the first two patterns are tried.
        DateCase{"2019-05-04T10:20:30.5+99", "2019-05-04 10:20:30.5", nullptr}));

TEST(KeywordRule, TextBytesAndOthers)
{
    EXPECT_EQ(keywordsFromValue(item("mdta/com.apple.quicktime.keywords", QStringLiteral("a, b"))),
              QStringLiteral("a, b"));
    // Raw bytes are decoded as UTF-8: the pair C3 A9 is a single "é". Decoding them as Latin-1
    // would give two characters.
    EXPECT_EQ(keywordsFromValue(item("udta/%A9kwd", QByteArray("caf\xc3\xa9"))), QStringLiteral("café"));
    // A number yields no value at all, which a caller can tell apart from an empty keyword text.
    EXPECT_FALSE(keywordsFromValue(item("udta/%A9kwd", 42)).has_value());
}

TEST(ArtworkRule, DictionaryBytesAndBrokenPictures)
{
    // The result has three states: a picture, a null picture inside a filled optional, and an
    // empty optional. The second clears the artwork, the third means that the item has nothing to
    // say about it. Merging the last two would let an unrelated item delete a picture.
    const QByteArray png = librarytest::pngBytes(4, 3);
    const auto fromMap = artworkFromID3Picture(item("id3/APIC", QVariantMap{{"data", png}}));
    ASSERT_TRUE(fromMap.has_value());
    EXPECT_EQ(fromMap->size(), QSize(4, 3));

    // The image bytes may also be the value itself, without a dictionary around them.
    const auto fromBytes = artworkFromID3Picture(item("id3/APIC", png));
    ASSERT_TRUE(fromBytes.has_value());
    EXPECT_FALSE(fromBytes->isNull());

    // Bytes that are no picture give a null picture: the artwork is cleared.
    const auto broken = artworkFromID3Picture(item("id3/APIC", QByteArray("not a picture")));
    ASSERT_TRUE(broken.has_value());
    EXPECT_TRUE(broken->isNull());

    // A dictionary without "data" and a text value are ignored.
    EXPECT_FALSE(artworkFromID3Picture(item("id3/APIC", QVariantMap{{"mime", "image/png"}})).has_value());
    EXPECT_FALSE(artworkFromID3Picture(item("id3/APIC", QStringLiteral("x"))).has_value());
}

} // namespace
