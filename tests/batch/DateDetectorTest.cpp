/*
 * Checks how dates are read out of file names and free text. The first test gives whole strings to
 * lastDetectedDate and compares the local wall time of what it finds. The second follows a name
 * through its stages: cleanedName strips it, candidateDateText shapes a date text from the cleaned
 * form, and dateFromName gives the final date, turning to the detector when the candidate is no
 * real date. Rows with a null date must yield nothing at all.
 */
#include "batch/DateDetector.h"
#include "batch/NameDate.h"

#include <gtest/gtest.h>

using namespace tagmoor;
using namespace tagmoor::batch;

namespace {

// Converting to local time first lets dates with an explicit offset be compared with the rest.
// 11:25:40+0300 is 08:25:40 UTC, which reads 10:25:40 in a zone two hours ahead. Milliseconds are
// dropped, so 11:25:40.500Z needs no separate form.
QString wall(const QDateTime &date) { return date.toLocalTime().toString(QStringLiteral("yyyy:MM:dd HH:mm:ss")); }

} // namespace

TEST(DateDetector, RealWorldNames)
{
    struct Case {
        const char *text;
        const char *date; // local wall time of the last match; null: none
    };
    // A date without a time is expected at midnight. Digits after a complete time are ignored, as
    // in 123045123, and AM or PM shifts the hour: 9.05.01 PM becomes 21:05:01, while 12.30.45 AM
    // becomes 00:30:45.
    const Case cases[] = {
        // Cameras and phones.
        {"VID_20190504_123045", "2019:05:04 12:30:45"},
        {"IMG_20190504_123045_HDR", "2019:05:04 12:30:45"},
        {"PXL_20190504_123045123", "2019:05:04 12:30:45"},
        {"20190504_123045", "2019:05:04 12:30:45"},
        {"20190504123045", "2019:05:04 12:30:45"},
        {"2019-05-04 12.30.45", "2019:05:04 12:30:45"},
        {"2019_05_04_12_30_45", "2019:05:04 12:30:45"},
        {"DJI_0001", nullptr},
        {"IMG_0001", nullptr},
        {"MVI_1234", nullptr},
        // Screen recordings and screenshots.
        {"Screen Recording 2019-05-04 at 12.30.45", "2019:05:04 12:30:45"},
        {"Screenshot_20190504-123045_Chrome", "2019:05:04 12:30:45"},
        {"Screenshot 2019-05-04 at 9.05.01 PM", "2019:05:04 21:05:01"},
        {"Screen Recording 2019-05-04 at 12.30.45 AM", "2019:05:04 00:30:45"},
        // Messengers.
        {"VID-20190504-WA0001", "2019:05:04 00:00:00"},
        {"WhatsApp Video 2019-05-04 at 12.30.45", "2019:05:04 12:30:45"},
        {"signal-2019-05-04-123045", "2019:05:04 12:30:45"},
        {"video_2019-05-04_12-30-45", "2019:05:04 12:30:45"},
        // Scanners and others.
        {"scan_2019.05.04", "2019:05:04 00:00:00"},
        {"Scan 4 May 2019", "2019:05:04 00:00:00"},
        {"Meeting May 4, 2019 at 3:15 PM", "2019:05:04 15:15:00"},
        {"trip 4th July 2019", "2019:07:04 00:00:00"},
        // ISO 8601 with offsets: the instant, in Berlin time.
        {"export 2019-07-24T11:25:40+0300", "2019:07:24 10:25:40"},
        {"2019-07-24T11:25:40.500Z", "2019:07:24 13:25:40"},
        // The last date wins.
        {"2018-01-01 copy of 2019-05-04", "2019:05:04 00:00:00"},
        // No date: impossible dates, years out of range, times alone, relative words.
        {"2019-02-30 12.00.00", nullptr},
        {"2019-05-04 25.00.00", nullptr}, // an impossible time spoils the match
        {"1850-01-01", nullptr},
        {"12:30:45", nullptr},
        {"today at noon", nullptr},
        {"yesterday 12:30", nullptr},
        {"phone 0612345678", nullptr},
        {"31 Foo 2019", nullptr},
    };
    for (const Case &c : cases) {
        const auto found = lastDetectedDate(QString::fromUtf8(c.text));
        if (c.date) {
            // The assertion ends the test when nothing was found, so the dereference in the next
            // check never meets an empty optional.
            ASSERT_TRUE(found.has_value()) << c.text;
            EXPECT_EQ(wall(*found), QString::fromLatin1(c.date)) << c.text;
        } else {
            // The message dereferences found, which is sound because the streamed part is
            // evaluated only when the check fails, that is, when a date is present.
            EXPECT_FALSE(found.has_value()) << c.text << " gave " << wall(*found).toStdString();
        }
    }
}

TEST(NameDate, CleaningCandidatesAndFallback)
{
    // One row holds the result of each stage, so a failure shows whether the cleaning, the
    // candidate or the final date went wrong.
    struct Case {
        const char *name;
        const char *cleaned;
        const char *candidate; // null: none
        const char *date;      // final date; null: none
    };
    // The candidate and the final date can differ. "20190504" has no candidate but still gets its
    // date, and "20191399_999999" is shaped into 2019:13:99 99:99:99, which is no real date, and
    // ends with none.
    const Case cases[] = {
        {"VID_20190504_123045", "20190504_123045", "2019:05:04 12:30:45", "2019:05:04 12:30:45"},
        {"2019-05-04 12.30.45", "2019-05-04 12.30.45", "2019:05:04 12:30:45", "2019:05:04 12:30:45"},
        {"2019_05_04_12_30_45", "2019_05_04_12_30_45", "2019:05:04 12:30:45", "2019:05:04 12:30:45"},
        {"2019-05-04 12-30", "2019-05-04 12-30", "2019:05:04 12:30:00", "2019:05:04 12:30:00"},
        {"2019_0504", "2019_0504", "2019:05:04 00:00:00", "2019:05:04 00:00:00"},
        {"20190504", "20190504", nullptr, "2019:05:04 00:00:00"},
        {"20190504_1230", "20190504_1230", "2019:05:04 00:00:00", "2019:05:04 00:00:00"},
        // The candidate is no real date: the detector reads the whole name.
        {"2019-05-04", "2019-05-04", "2019 00:00:00", "2019:05:04 00:00:00"},
        {"IMG_0001", "0001", nullptr, nullptr},
        {"x", "", nullptr, nullptr},
        {"7", "7", nullptr, nullptr},
        {"holiday", "", nullptr, nullptr},
        {"20191399_999999", "20191399_999999", "2019:13:99 99:99:99", nullptr},
    };
    for (const Case &c : cases) {
        const QString name = QString::fromLatin1(c.name);
        EXPECT_EQ(cleanedName(name), QString::fromLatin1(c.cleaned)) << c.name;
        // QString treats null and empty as equal, so a row without a candidate accepts either
        // form.
        EXPECT_EQ(candidateDateText(cleanedName(name)), c.candidate ? QString::fromLatin1(c.candidate) : QString())
            << c.name;
        // The full name goes in here, not the cleaned one, because dateFromName does its own
        // cleaning.
        const auto date = dateFromName(name);
        if (c.date) {
            ASSERT_TRUE(date.has_value()) << c.name;
            EXPECT_EQ(date->text, QString::fromLatin1(c.date)) << c.name;
        } else {
            EXPECT_FALSE(date.has_value()) << c.name;
        }
    }
}
