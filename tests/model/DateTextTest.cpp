/*
 * Checks the conversions between QDateTime and the date texts used for metadata, files and ISO
 * stamps, in both directions. Texts without an offset are read as local time, so the fixture first
 * requires Berlin's offset, and expectations are UTC instants or Berlin wall times. Parsers return
 * an optional that is empty for refused text; formatters return a null string for an invalid date.
 * The last test chains the two directions and covers the hours around the clock changes.
 */
#include "model/DateText.h"

#include <gtest/gtest.h>

using namespace tagmoor;

namespace {

// Builds an expected instant in UTC, so it does not shift with the zone of the machine.
QDateTime utc(int y, int mo, int d, int h, int mi, int s)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC);
}

// Guards the tests against a wrong time zone. SetUp runs before each test, and a fatal failure
// there keeps the test body from running, so a wrong summer offset gives one clear message instead
// of many odd mismatches.
class DateText : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The expectations below are Berlin's offsets (+1 winter, +2 summer).
        const QDateTime summer(QDate(2019, 5, 4), QTime(12, 0), Qt::LocalTime);
        ASSERT_EQ(summer.offsetFromUtc(), 7200) << "run with TZ=Europe/Berlin";
    }
};

} // namespace

TEST_F(DateText, ParsesBothFormsInLocalTime)
{
    struct Case {
        const char* text;
        QDateTime instant;
    };
    // Expected instants are the wall time minus the offset: 10:20:30 in May less two hours is
    // 08:20:30 UTC, 12:00 in January less one is 11:00. On 31 March 02:30 becomes 03:30 summer
    // time, or 01:30 UTC, and so lands after the 03:00 of the next row, which is 01:00 UTC.
    const Case cases[] = {
        {"2019:05:04 10:20:30", utc(2019, 5, 4, 8, 20, 30)},
        {"2019-05-04 10:20:30", utc(2019, 5, 4, 8, 20, 30)},
        {"2019:01:15 12:00:00", utc(2019, 1, 15, 11, 0, 0)},
        {"2020-02-29 23:59:59", utc(2020, 2, 29, 22, 59, 59)},
        // Spring forward: 02:30 does not exist and is read as 03:30 summer time.
        {"2019:03:31 02:30:00", utc(2019, 3, 31, 1, 30, 0)},
        {"2019:03:31 03:00:00", utc(2019, 3, 31, 1, 0, 0)},
        // Fall back: 02:30 occurs twice; the first (summer time) is taken.
        {"2019:10:27 02:30:00", utc(2019, 10, 27, 0, 30, 0)},
    };
    for (const Case& c : cases) {
        const auto parsed = parseDateText(QString::fromLatin1(c.text));
        ASSERT_TRUE(parsed.has_value()) << c.text;
        EXPECT_EQ(parsed->toUTC(), c.instant) << c.text << " gave " << parsed->toString(Qt::ISODate).toStdString();
        // QDateTime equality compares instants only, so the local time spec needs a check of its
        // own.
        EXPECT_EQ(parsed->timeSpec(), Qt::LocalTime) << c.text;
        EXPECT_TRUE(CheckDateFormatWithDateString(QString::fromLatin1(c.text))) << c.text;
    }
}

TEST_F(DateText, RejectsOtherTexts)
{
    // Beyond missing parts, the parser must refuse mixed separators, unpadded digits, days the
    // calendar lacks (2019 has no 29 February), hour 24, second 60, surrounding spaces and a
    // trailing zone.
    const char* const texts[] = {
        "",
        "2019",
        "2019:05:04",
        "2019:05:04 10:20",
        "2019/05/04 10:20:30",
        "2019:05-04 10:20:30",
        "2019:5:4 10:20:30",
        "2019:02:31 10:00:00",
        "2019:02:29 10:00:00",
        "2019:05:04 24:00:00",
        "2019:05:04 10:20:60",
        "0000:00:00 00:00:00",
        " 2019:05:04 10:20:30",
        "2019:05:04 10:20:30 ",
        "2019:05:04 10:20:30 UTC",
        "2019:05:04 10:20:30+02:00",
        "garbage",
    };
    for (const char* text : texts) {
        EXPECT_FALSE(parseDateText(QString::fromLatin1(text)).has_value()) << text;
        EXPECT_FALSE(CheckDateFormatWithDateString(QString::fromLatin1(text))) << text;
    }
    // A null QString differs from the empty one in the table, and must be refused as well.
    EXPECT_FALSE(parseDateText(QString()).has_value());
}

TEST_F(DateText, SingleFormParsesOnlyItsOwnForm)
{
    const QString colon = QStringLiteral("2019:05:04 10:20:30");
    const QString dash = QStringLiteral("2019-05-04 10:20:30");
    EXPECT_TRUE(parseDateText(colon, DateTextForm::Colon).has_value());
    EXPECT_FALSE(parseDateText(colon, DateTextForm::Dash).has_value());
    EXPECT_TRUE(parseDateText(dash, DateTextForm::Dash).has_value());
    EXPECT_FALSE(parseDateText(dash, DateTextForm::Colon).has_value());
    EXPECT_FALSE(parseDateText(QStringLiteral("2019-03-31 02:30:00"), DateTextForm::Colon).has_value());
}

TEST_F(DateText, FormatsInLocalTime)
{
    EXPECT_EQ(formatDateText(utc(2019, 5, 4, 8, 20, 30)), QStringLiteral("2019:05:04 10:20:30"));
    // 23:30 UTC is 00:30 in Berlin, so the day moves on to the 16th.
    EXPECT_EQ(formatDateText(utc(2019, 1, 15, 23, 30, 0)), QStringLiteral("2019:01:16 00:30:00"));
    EXPECT_TRUE(formatDateText(QDateTime()).isNull());

    // Dash form in, colon form out.
    const auto parsed = parseDateText(QStringLiteral("2019-05-04 12:00:00"));
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(formatDateText(*parsed), QStringLiteral("2019:05:04 12:00:00"));
}

TEST_F(DateText, FileDateTextIsLocalWallTime)
{
    EXPECT_EQ(fileDateText(utc(2019, 5, 4, 10, 30, 0)), QStringLiteral("2019-05-04 12:30:00"));
    EXPECT_EQ(fileDateText(utc(2019, 1, 4, 23, 30, 0)), QStringLiteral("2019-01-05 00:30:00"));
    EXPECT_TRUE(fileDateText(QDateTime()).isNull());
}

TEST_F(DateText, IsoTextsKeepTheirOffset)
{
    struct Case {
        const char* text;
        QDateTime instant; // invalid: no date
    };
    // The offset in the text is subtracted to get UTC: 11:25:40-0530 becomes 16:55:40. The refused
    // rows are a day that does not exist, an offset of 25 hours, and a date or a time on its own.
    const Case cases[] = {
        {"2019-07-24T11:25:40+0300", utc(2019, 7, 24, 8, 25, 40)},
        {"2019-07-24T11:25:40+03:00", utc(2019, 7, 24, 8, 25, 40)},
        {"2019-07-24T11:25:40+03", utc(2019, 7, 24, 8, 25, 40)},
        {"2019-07-24T11:25:40Z", utc(2019, 7, 24, 11, 25, 40)},
        {"2019-07-24T11:25:40-0530", utc(2019, 7, 24, 16, 55, 40)},
        {"2019-07-24T11:25:40.250Z", QDateTime(QDate(2019, 7, 24), QTime(11, 25, 40, 250), Qt::UTC)},
        {"2019-07-24 11:25:40 +0000", utc(2019, 7, 24, 11, 25, 40)},
        {"2019:07:24 11:25:40+02:00", utc(2019, 7, 24, 9, 25, 40)},
        {"2019-07-24T11:25", utc(2019, 7, 24, 9, 25, 0)}, // no offset: local
        {"2019-01-24T11:25:40", utc(2019, 1, 24, 10, 25, 40)},
        {"2019-02-30T11:25:40Z", QDateTime()},
        {"2019-07-24T11:25:40+2500", QDateTime()},
        {"2019-07-24", QDateTime()},
        {"11:25:40", QDateTime()},
    };
    for (const Case& c : cases) {
        const auto parsed = parseIsoDateText(QString::fromLatin1(c.text));
        if (!c.instant.isValid()) {
            EXPECT_FALSE(parsed.has_value()) << c.text;
            continue;
        }
        ASSERT_TRUE(parsed.has_value()) << c.text;
        // Milliseconds count here, so dropping the .250 fraction would fail.
        EXPECT_EQ(parsed->toMSecsSinceEpoch(), c.instant.toMSecsSinceEpoch()) << c.text;
    }
    EXPECT_EQ(isoDateText(utc(2019, 7, 24, 8, 25, 40)), QStringLiteral("2019-07-24T10:25:40+0200"));
    EXPECT_EQ(isoDateText(utc(2019, 1, 24, 8, 25, 40)), QStringLiteral("2019-01-24T09:25:40+0100"));
    EXPECT_TRUE(isoDateText(QDateTime()).isNull());
}

// A date read and written back unchanged stays the same instant, in winter,
// in summer and on both sides of the spring-forward gap.
TEST_F(DateText, DatesRoundTripThroughTheirTexts)
{
    // Whole seconds only, since the texts carry no fraction. The second 02:30 of the autumn night,
    // 01:30 UTC, cannot be in this list: its text without an offset reads back as the first one,
    // an hour earlier.
    const QDateTime instants[] = {
        utc(2019, 1, 15, 11, 0, 0),  // winter
        utc(2019, 7, 24, 8, 25, 40), // summer
        utc(2019, 3, 31, 0, 59, 59), // 01:59:59, just before the gap
        utc(2019, 3, 31, 1, 0, 0),   // 03:00:00, just after it
        utc(2019, 10, 27, 0, 30, 0), // the first 02:30 of the autumn night
    };
    for (const QDateTime& instant : instants) {
        const std::string name = instant.toString(Qt::ISODate).toStdString();
        // File date -> file date text -> file date.
        const auto fromFileText = parseDateText(fileDateText(instant));
        ASSERT_TRUE(fromFileText.has_value()) << name;
        EXPECT_EQ(fromFileText->toMSecsSinceEpoch(), instant.toMSecsSinceEpoch()) << name;
        // Metadata date -> metadata text -> metadata date, in both forms.
        const auto fromText = parseDateText(formatDateText(instant));
        ASSERT_TRUE(fromText.has_value()) << name;
        EXPECT_EQ(fromText->toMSecsSinceEpoch(), instant.toMSecsSinceEpoch()) << name;
        const auto fromIso = parseIsoDateText(isoDateText(instant));
        ASSERT_TRUE(fromIso.has_value()) << name;
        EXPECT_EQ(fromIso->toMSecsSinceEpoch(), instant.toMSecsSinceEpoch()) << name;
    }
    // A typed wall time inside the gap does not exist: it becomes the time after
    // the gap, and that text is then stable.
    const auto gap = parseDateText(QStringLiteral("2019:03:31 02:30:00"));
    ASSERT_TRUE(gap.has_value());
    EXPECT_EQ(formatDateText(*gap), QStringLiteral("2019:03:31 03:30:00"));
    EXPECT_EQ(parseDateText(formatDateText(*gap)), gap);
}
