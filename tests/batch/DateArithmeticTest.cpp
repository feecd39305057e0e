/*
 * Runs date shifts and the parsing of shift amounts against tables of hand-worked results. Each
 * calendar row names a start date, a direction and a DateShift, and goes through either the add or
 * the subtract function, whose text must match. A second test feeds lists of typed amounts to
 * parseDateShift and single ones to wholeNumber, to fix what counts as a usable amount.
 */
#include "batch/DateArithmetic.h"
#include "model/DateText.h"

#include <gtest/gtest.h>

using namespace tagmoor;
using namespace tagmoor::batch;

TEST(DateArithmetic, CalendarArithmeticAcrossMonthEndsAndLeapYears)
{
    struct Case {
        const char *date;
        bool add;
        // Fields left out of the designated initialiser keep their defaults, so {} stands for a
        // shift of nothing and must return the date unchanged.
        DateShift shift;
        const char *result;
    };
    const Case cases[] = {
        {"2019:12:15 10:00:00", true, {}, "2019:12:15 10:00:00"},
        {"2019:05:31 23:59:59", true, {.seconds = 1}, "2019:06:01 00:00:00"},
        {"2019:03:01 00:00:00", false, {.seconds = 1}, "2019:02:28 23:59:59"}, // not 02:31
        {"2019:02:28 08:00:00", true, {.days = 1}, "2019:03:01 08:00:00"},     // not 02:29
        {"2020:02:28 08:00:00", true, {.days = 1}, "2020:02:29 08:00:00"},     // leap year
        {"2019:12:15 08:00:00", true, {.months = 1}, "2020:01:15 08:00:00"},
        {"2019:01:31 08:00:00", true, {.months = 1}, "2019:02:28 08:00:00"},   // the month's last day
        {"2020:02:29 08:00:00", true, {.years = 1}, "2021:02:28 08:00:00"},
        {"2019:05:04 00:00:00", false, {}, "2019:05:04 00:00:00"},
        {"2019:05:04 10:00:00", true, {.seconds = 3600 * 50}, "2019:05:06 12:00:00"}, // seconds carry fully
        {"2019:05:04 10:00:00", true, {.minutes = 150}, "2019:05:04 12:30:00"},
        {"2019:01:01 00:30:00", false, {.hours = 1}, "2018:12:31 23:30:00"},
        // Wall time: an hour across the spring-forward night is an hour on the clock.
        {"2019:03:31 01:30:00", true, {.hours = 1}, "2019:03:31 02:30:00"},
        {"0001:01:01 00:00:00", false, {.days = 1}, nullptr},
    };
    for (const Case &c : cases) {
        // The first ten characters are the date; mid(11) skips the space at index 10, so
        // "2019:05:31 23:59:59" gives "23:59:59" for the time.
        const QDateTime date = QDateTime(QDate::fromString(QString::fromLatin1(c.date).left(10), QStringLiteral("yyyy:MM:dd")),
                                         QTime::fromString(QString::fromLatin1(c.date).mid(11), QStringLiteral("HH:mm:ss")));
        const QString text = c.add ? AddTimeIntwithDate(date, c.shift.years, c.shift.months, c.shift.days,
                                                        c.shift.hours, c.shift.minutes, c.shift.seconds)
                                   : SubTimeIntwithDate(date, c.shift.years, c.shift.months, c.shift.days,
                                                        c.shift.hours, c.shift.minutes, c.shift.seconds);
        // A null result marks a shift that has no valid answer, such as one day before 0001:01:01;
        // the function must then return a null string, not merely a different date.
        if (c.result)
            EXPECT_EQ(text, QString::fromLatin1(c.result)) << c.date;
        else
            EXPECT_TRUE(text.isNull()) << c.date;
    }
    // Every result is a real date again.
    EXPECT_TRUE(CheckDateFormatWithDateString(
        AddTimeIntwithDate(*parseDateText(QStringLiteral("2019:02:28 08:00:00")), 0, 0, 3, 0, 0, 0)));
}

TEST(DateArithmetic, AmountsAreWholeNumbersWithinLimits)
{
    // The order is years, months, days, hours, minutes, seconds. An empty entry counts as 0 and
    // spaces around a number are ignored, so " 2 " gives 2 days.
    const auto shift = parseDateShift({"1", "", " 2 ", "0", "90", "3600"});
    ASSERT_TRUE(shift);
    EXPECT_EQ(shift->years, 1);
    EXPECT_EQ(shift->months, 0);
    EXPECT_EQ(shift->days, 2);
    EXPECT_EQ(shift->minutes, 90);
    // Lists may be shorter than six entries, so each bad amount sits in the field it is meant for:
    // 5000 is too many years, and the long number is too many seconds. A sign is refused even when
    // it is a plus.
    const QStringList refused[] = {{"-1"}, {"", "x"}, {"", "", "1.5"}, {"5000"}, {"", "", "", "", "", "99999999999999"},
                                   {"+1"}};
    for (const QStringList &amounts : refused)
        EXPECT_FALSE(parseDateShift(amounts)) << amounts.join(u',').toStdString();
    // No text means 0, while a number above the given maximum yields no value: 11 fails against a
    // limit of 10.
    EXPECT_EQ(wholeNumber(QString(), 10), 0);
    EXPECT_FALSE(wholeNumber(QStringLiteral("11"), 10));
}
