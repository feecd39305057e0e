/*
 * Converts GPS positions and times to the three rationals that Exif stores, and back. The sign of
 * a coordinate travels apart from its size: the Ref functions turn it into a letter, and the
 * signed functions apply that letter to the positive value again. Input that cannot be converted
 * gives an empty result, which has to be checked before it is dereferenced.
 */
#include "platform/image/GpsCoordinates.h"

#include <gtest/gtest.h>

namespace {

using namespace tagmoor::image;

TEST(GpsCoordinates, DecimalDegreesRoundTripThroughRationals)
{
    // 0.00001 degrees is only 0.036 seconds, so it survives only if the seconds keep a fraction.
    for (const double degrees : {0.0, 33.8688, 151.2093, 89.9999999, 179.99999, 12.345678, 0.00001}) {
        SCOPED_TRACE(degrees);
        const auto dms = degreesToRationals(degrees);
        EXPECT_LT(double(dms[1].numerator), 60.0);
        EXPECT_LT(double(dms[2].numerator) / dms[2].denominator, 60.0);
        EXPECT_NEAR(*rationalsToDegrees(dms), degrees, 1e-7);
    }
    // Rounding up to a full minute carries into the minutes.
    const auto carried = degreesToRationals(10.0 + 59.0 / 60 + 59.99999 / 3600);
    // 59.99999 seconds round to 60, which makes 60 minutes, which makes one more degree: 10
    // becomes 11 and the minutes become 0.
    EXPECT_EQ(carried[0].numerator, 11u);
    EXPECT_EQ(carried[1].numerator, 0u);
    EXPECT_FALSE(rationalsToDegrees({Rational{1, 0}, Rational{}, Rational{}}));
}

TEST(GpsCoordinates, ReferencesAndSigns)
{
    EXPECT_EQ(latitudeRef(-33.8688), "S");
    EXPECT_EQ(latitudeRef(0), "N");
    EXPECT_EQ(longitudeRef(-0.5), "W");
    EXPECT_EQ(longitudeRef(151.2), "E");
    EXPECT_DOUBLE_EQ(signedLatitude(33.86, "S"), -33.86);
    EXPECT_DOUBLE_EQ(signedLatitude(33.86, ""), -33.86); // no reference counts as south
    EXPECT_DOUBLE_EQ(signedLatitude(33.86, "N"), 33.86);
    EXPECT_DOUBLE_EQ(signedLongitude(151.2, "E"), 151.2);
    // The letter is compared with its case, so a small "e" does not count as east.
    EXPECT_DOUBLE_EQ(signedLongitude(151.2, "e"), -151.2);
}

TEST(GpsCoordinates, TimeStamps)
{
    const auto hms = timeStampToRationals("10:20:30");
    ASSERT_TRUE(hms);
    EXPECT_EQ(rationalsToTimeStamp(*hms), "10:20:30");
    EXPECT_EQ(rationalsToTimeStamp(*timeStampToRationals("14:27:07.24")), "14:27:07.24");
    // Seconds of 0/0 read as zero here, while a zero denominator in the degrees above gives no
    // result.
    EXPECT_EQ(rationalsToTimeStamp({Rational{9, 1}, Rational{5, 1}, Rational{0, 0}}), "09:05:00");
    for (const char *bad : {"", "10:20", "25:00:00", "10:61:00", "a:b:c"})
        EXPECT_FALSE(timeStampToRationals(QString::fromLatin1(bad))) << bad;
}

} // namespace
