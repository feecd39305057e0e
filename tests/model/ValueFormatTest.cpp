/*
 * Table-driven checks of the functions that turn sizes, durations and stream figures into display
 * text, and of sizeFormString(), which turns size text back into bytes. Most tests walk a local
 * array of cases and print the failing input after the expected text. The size functions are
 * tested apart and then chained, so that rounding in the text cannot reverse the order of two
 * sizes. Nothing is shared between the tests, so they run in any order.
 */
#include "model/ValueFormat.h"

#include <gtest/gtest.h>

#include <limits>

using namespace tagmoor;

TEST(ValueFormat, SizeToUnit)
{
    struct Case {
        uint64_t bytes;
        const char* expected;
    };
    // Units step by 1000, not 1024, so 1024 bytes give 1.024 and print as "1.02 KB". The unit is
    // picked from the byte count before rounding: 999999 stays below a million and prints as
    // "1000.00 KB", not "1.00 MB". TB is the last unit, so the largest 64-bit value keeps it with
    // a large number in front.
    const Case cases[] = {
        {0, "0 bytes"},
        {512, "512 bytes"},
        {999, "999 bytes"},
        {1000, "1.00 KB"},
        {1023, "1.02 KB"},
        {1024, "1.02 KB"},
        {999999, "1000.00 KB"},
        {1000000, "1.00 MB"},
        {12500000, "12.50 MB"},
        {999999999, "1000.00 MB"}, // the single-precision quotient is exactly 1000
        {1000000000, "1.00 GB"},
        {1200000000, "1.20 GB"},
        {999999999999, "1000.00 GB"},
        {1000000000000, "1.00 TB"},
        {std::numeric_limits<uint64_t>::max(), "18446744.00 TB"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(size_to_unit(c.bytes), QString::fromLatin1(c.expected)) << c.bytes;
}

TEST(ValueFormat, SizeFromString)
{
    struct Case {
        const char* text;
        uint64_t expected;
    };
    // Input without a leading number, or with a negative one, gives 0, and an unknown unit counts
    // as plain bytes. The last case is 10^23 bytes, beyond 64 bits, and must stop at the maximum
    // instead of wrapping round.
    const Case cases[] = {
        {"", 0},
        {"512 bytes", 512},
        {"1.00 KB", 1000},
        {"12.50 MB", 12500000},
        {"1.20 GB", 1200000000},
        {"1.00 TB", 1000000000000},
        {"1000.00 KB", 1000000},
        {"7", 7},            // no unit
        {"3 parsecs", 3},    // unknown unit
        {"garbage", 0},
        {"MB", 0},
        {"-5 KB", 0},
        {"99999999999 TB", std::numeric_limits<uint64_t>::max()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sizeFormString(QString::fromLatin1(c.text)), c.expected) << c.text;
}

TEST(ValueFormat, SizeTextsSortLikeTheirSizes)
{
    // Compared as plain strings, "512 bytes" would come after "1.00 KB" and "12.50 MB" after "1.20
    // GB"; the parsed values put them right.
    EXPECT_LT(sizeFormString(QStringLiteral("512 bytes")), sizeFormString(QStringLiteral("1.00 KB")));
    EXPECT_LT(sizeFormString(QStringLiteral("1.00 KB")), sizeFormString(QStringLiteral("12.50 MB")));
    EXPECT_LT(sizeFormString(QStringLiteral("12.50 MB")), sizeFormString(QStringLiteral("1.20 GB")));

    // Round trip across every unit boundary never reverses the order.
    uint64_t previous = 0;
    for (uint64_t base = 1; base <= 100000000000000ull; base *= 10) {
        // The four values rise within a round and into the next: 1000 gives 999, 1000, 1001, 5000,
        // and the next round starts at 9999.
        for (uint64_t n : {base - 1, base, base + 1, base * 5}) {
            const uint64_t back = sizeFormString(size_to_unit(n));
            // Equality is allowed because two decimals merge close sizes: 999999 reads back as
            // 1000000, the same as 1000000 itself.
            EXPECT_GE(back, previous) << n;
            previous = back;
        }
    }
}

TEST(ValueFormat, MediaDuration)
{
    struct Case {
        int seconds;
        const char* expected;
    };
    // Parts are not padded with zeros, and a larger unit appears from its first full count on.
    // Hours never roll over into days: 90061 is 25 * 3600 + 60 + 1. The last row is the largest
    // 32-bit int.
    const Case cases[] = {
        {0, "0s"},         {59, "59s"},          {60, "1m:0s"},         {65, "1m:5s"},
        {3599, "59m:59s"}, {3600, "1h:0m:0s"},   {3725, "1h:2m:5s"},    {90061, "25h:1m:1s"},
        {2147483647, "596523h:14m:7s"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(getMediaDuration(c.seconds), QString::fromLatin1(c.expected)) << c.seconds;
}

TEST(ValueFormat, StreamTexts)
{
    EXPECT_EQ(indexNumberText(44100), QStringLiteral("44100"));
    EXPECT_EQ(indexNumberText(128000), QStringLiteral("128000"));
    EXPECT_EQ(indexNumberText(22050.5), QStringLiteral("22050.5"));
    EXPECT_EQ(bpsText(QStringLiteral("128000")), QStringLiteral("128000 bps"));
    EXPECT_EQ(hzText(QStringLiteral("44100")), QStringLiteral("44100 Hz"));
    EXPECT_EQ(kbPerSecondText(128000), QStringLiteral("128.00 kb/s"));
    EXPECT_EQ(mbitPerSecondText(5.126f), QStringLiteral("5.13 Mbit/s"));
    // 1250000 bytes are 10000000 bits, over 10 seconds 1000000 bits per second. The next line has
    // a duration of zero, which must give zero instead of a division by it.
    EXPECT_EQ(fileDataRateText(1250000, 10), QStringLiteral("1.00 Mbit/s"));
    EXPECT_EQ(fileDataRateText(1250000, 0), QStringLiteral("0.00 Mbit/s"));
    EXPECT_EQ(fileDataRateText(0, 10), QStringLiteral("0.00 Mbit/s"));
    EXPECT_EQ(secondsText(12.346), QStringLiteral("12.35 s"));
    EXPECT_EQ(fpsText(29.97), QStringLiteral("29.97 FPS"));
    EXPECT_EQ(resolutionText(1920, 1080), QStringLiteral("1920 X 1080"));
    EXPECT_EQ(rotationText(90), QStringLiteral("90\u00B0"));
    EXPECT_EQ(scaleText(1), QStringLiteral("1.00x"));
    EXPECT_EQ(bitsPerPixelText(0.1234), QStringLiteral("0.123"));
}
