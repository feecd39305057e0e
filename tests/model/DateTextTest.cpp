#include "model/DateText.h"

#include <gtest/gtest.h>

using namespace tagmoor;

namespace {

QDateTime utc(int y, int mo, int d, int h, int mi, int s)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC);
}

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
        EXPECT_EQ(parsed->timeSpec(), Qt::LocalTime) << c.text;
        EXPECT_TRUE(CheckDateFormatWithDateString(QString::fromLatin1(c.text))) << c.text;
    }
}

TEST_F(DateText, RejectsOtherTexts)
{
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
    EXPECT_EQ(formatDateText(utc(2019, 1, 15, 23, 30, 0)), QStringLiteral("2019:01:16 00:30:00"));
    EXPECT_TRUE(formatDateText(QDateTime()).isNull());

    // Dash form in, colon form out.
    const auto parsed = parseDateText(QStringLiteral("2019-05-04 12:00:00"));
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(formatDateText(*parsed), QStringLiteral("2019:05:04 12:00:00"));
}

TEST_F(DateText, FileDateTextIsUtc)
{
    EXPECT_EQ(fileDateText(utc(2019, 5, 4, 10, 30, 0)), QStringLiteral("2019-05-04 10:30:00"));
    const QDateTime local(QDate(2019, 5, 4), QTime(0, 30), Qt::LocalTime);
    EXPECT_EQ(fileDateText(local), QStringLiteral("2019-05-03 22:30:00"));
    EXPECT_TRUE(fileDateText(QDateTime()).isNull());
}
