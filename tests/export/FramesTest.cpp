// Still frames and sample times.

#include "export/ExportFixtures.h"
#include "export/ExportTestSupport.h"
#include "platform/export/ImageGenerator.h"
#include "platform/export/SampleTimes.h"
#include "support/ImageCompare.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace tagmoor::media;
using namespace exporttest;
using testsupport::meanPixelDifference;

namespace {

// ffmpeg's own picture of frame number n.
QImage ffmpegFrame(const QString &path, int n)
{
    // The name holds the frame number alone, so a call with the same number for another clip
    // replaces the picture; -y lets ffmpeg overwrite it.
    const QString png = clips().folder + QStringLiteral("/frame%1.png").arg(n);
    // The comma inside eq() is escaped because a bare one would end the filter. n counts from 0,
    // so 25 selects the twenty-sixth picture.
    testsupport::run("ffmpeg", {"-v", "error", "-y", "-i", path, "-sws_flags", "bicubic+accurate_rnd+full_chroma_int", "-vf", QStringLiteral("select=eq(n\\,%1)").arg(n),
                                "-frames:v", "1", "-pix_fmt", "rgb24", png});
    // If ffmpeg wrote nothing, the image is null and stays null through the conversion, which the
    // caller can test.
    return QImage(png).convertToFormat(QImage::Format_RGB888);
}

} // namespace

TEST(Frames, ExactFrameIsTheOneShownAtTheTime)
{
    // 25 fps: frame 25 is shown from 1.00 s to 1.04 s.
    ImageGenerator generator(clips().fourSound());
    // With zero tolerance on both sides the generator may not settle for a nearby frame.
    generator.setRequestedTimeToleranceBefore(MediaTime::zero());
    generator.setRequestedTimeToleranceAfter(MediaTime::zero());
    const QImage expected = ffmpegFrame(clips().fourSound(), 25);
    const QImage before = ffmpegFrame(clips().fourSound(), 24);
    ASSERT_FALSE(expected.isNull());
    // Start, middle and near the end of the frame's display time. At 600 ticks a second, 1.039 s
    // is 623.4 ticks, still below the 624 at which frame 26 begins.
    for (double t : {1.0, 1.02, 1.039}) {
        SCOPED_TRACE(t);
        MediaTime actual;
        QString error;
        const std::optional<QImage> image = generator.copyImageAtTime(MediaTime::fromSeconds(t, 600), &actual, &error);
        ASSERT_TRUE(image) << error.toStdString();
        EXPECT_NEAR(actual.seconds(), 1.0, 1e-6);
        EXPECT_LT(meanPixelDifference(*image, expected), 1.0);
        // A small difference alone would prove little if neighbouring frames look alike, so the
        // picture must also be closer to frame 25 than to frame 24.
        EXPECT_GT(meanPixelDifference(*image, before), meanPixelDifference(*image, expected));
    }
}

TEST(Frames, TransformTurnsThePictureAndBadTimesFail)
{
    const QString folder = freshFolder("rotated");
    const QString rotated = folder + "/rotated.mp4";
    // The streams are copied, so the coded pictures stay 160x120 and the quarter turn exists only
    // as track information.
    ASSERT_EQ(testsupport::run("ffmpeg", {"-v", "error", "-i", clips().fourSound(), "-c", "copy", "-metadata:s:v",
                                          "rotate=90", rotated}).exitCode, 0);
    ImageGenerator generator(rotated);
    generator.setAppliesPreferredTrackTransform(true);
    std::optional<QImage> image = generator.copyImageAtTime(MediaTime::fromSeconds(0.5));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), QSize(120, 160));
    // A generator left at its defaults ignores the turn and returns the coded size.
    ImageGenerator plain(rotated);
    image = plain.copyImageAtTime(MediaTime::fromSeconds(0.5));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), QSize(160, 120));

    QString error;
    // The pointer for the actual time is optional; the error text is filled in without it.
    EXPECT_FALSE(generator.copyImageAtTime(MediaTime::fromSeconds(30), nullptr, &error));
    EXPECT_FALSE(error.isEmpty());
    ImageGenerator audioOnly(clips().wav());
    EXPECT_FALSE(audioOnly.copyImageAtTime(MediaTime::zero(), nullptr, &error));
    EXPECT_TRUE(error.contains("no decodable video"));
}

TEST(SampleTimes, VideoSamplesCarryTheirPresentationTimes)
{
    const std::optional<QList<MediaTime>> times = samplePresentationTimes(clips().six(), MediaType::Video);
    ASSERT_TRUE(times);
    ASSERT_EQ(times->size(), 150); // 6 s at 25 fps
    QList<double> sorted;
    for (const MediaTime &t : *times)
        sorted.append(t.seconds());
    // Samples may be listed in decoding order, which differs from display order when frames are
    // predicted from later ones. Once sorted, sample i belongs at i / 25 s, from 0 to 149 / 25 =
    // 5.96.
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < sorted.size(); ++i)
        EXPECT_NEAR(sorted[i], i / 25.0, 1e-6);
    QString error;
    // A media type the clip cannot supply gives no list at all plus a message, not an empty list.
    EXPECT_FALSE(samplePresentationTimes(clips().six(), MediaType::Audio, 0, &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(SampleTimes, StreamsAnnouncedOnlyByTheirPackets)
{
    // An FLV file lists no stream until its packets are read.
    const QString flv = freshFolder(QStringLiteral("sampletimes-flv")) + QStringLiteral("/clip.flv");
    testsupport::run("ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i", "testsrc=d=1:s=64x48:r=25", "-c:v", "flv1", flv});
    const std::optional<QList<MediaTime>> times = samplePresentationTimes(flv, MediaType::Video);
    ASSERT_TRUE(times);
    // One second at 25 frames a second, one sample for each frame.
    EXPECT_EQ(times->size(), 25);
}
