// The GIF and frame tools on real clips: frames decoded with FFmpeg, GIFs
// and JPEGs judged by exiftool and ffprobe.
#include "VideoToolFakes.h"
#include "VideoToolHarness.h"

#include "support/TestSupport.h"
#include "videotools/AssetVideoMedia.h"
#include "videotools/FfmpegFrameSource.h"
#include "videotools/ImageGifEncoder.h"
#include "videotools/VideoTools.h"

#include <QDir>
#include <QJsonArray>
#include <gtest/gtest.h>

using namespace tagmoor;
using namespace tagmoor::videotools;
using namespace videotoolfakes;

namespace {

// Frame reading and GIF writing are the real classes here, while the exporter is a fake because
// these tests judge frames and not exported videos.
struct RealFrames : Harness {
    FakeExporter exporter;
    AssetVideoMedia media;
    ImageGifEncoder gif;
    RealFrames() : Harness({&exporter, &media, &gif, nullptr, 1}) {}
};

// Ten small frames per second keep a 25 second clip cheap to make. Sound is off unless asked for,
// unlike in ClipOptions.
QString smallClip(const QString &path, double seconds, bool audio = false)
{
    testsupport::ClipOptions options;
    options.seconds = seconds;
    options.width = 64;
    options.height = 48;
    options.fps = 10;
    options.audio = audio;
    return testsupport::makeClip(path, options);
}

} // namespace

TEST(FrameTools, GifHasOneFramePerWholeSecondAndLoopsForever)
{
    RealFrames t;
    // The extra half second must not add a frame: whole seconds up to 3.5 are 0, 1, 2 and 3.
    const QString clip = smallClip(t.dir.filePath("clip.mp4"), 3.5, true);
    ASSERT_FALSE(clip.isEmpty());
    const QString before = testsupport::sha256(clip);
    t.select(clip);
    t.select(testsupport::makeTone(t.dir.filePath("song.m4a"), 1.0)); // no video: skipped
    auto run = t.tools.ConvertSelectedMediaFileToGIFAction();
    ASSERT_TRUE(run && waitForRun(*run));
    // A single name shows that the sound file produced no output of its own.
    EXPECT_EQ(t.storedNames(), QStringList{"clip.gif"});
    const QJsonObject info = testsupport::exiftool(t.storage + "/clip.gif");
    EXPECT_EQ(info.value("File:FileType").toString(), "GIF");
    EXPECT_EQ(info.value("GIF:FrameCount").toInt(), 4); // 0, 1, 2, 3 s
    EXPECT_EQ(info.value("GIF:AnimationIterations").toString(), "Infinite");
    EXPECT_EQ(info.value("GIF:ImageWidth").toInt(), 64);
    EXPECT_EQ(testsupport::sha256(clip), before);
    // The run reveals its result once, and the skipped file adds no request.
    EXPECT_EQ(t.viewer.requests(), QStringList{"reveal: " + t.storage + "/clip.gif"});
}

TEST(FrameTools, FramesEveryTenSecondsOfA25SecondVideoAreJpegs)
{
    RealFrames t;
    const QString clip = smallClip(t.dir.filePath("B.mov"), 25.0);
    ASSERT_FALSE(clip.isEmpty());
    t.select(clip);
    auto run = t.tools.ExtractImagesSelectedMediaFileAction("1 picture every 10 seconds");
    ASSERT_TRUE(run && waitForRun(*run));
    // The number in each name is the frame's time in seconds. The next step, 30, lies past the end
    // at 25 s, so three pictures remain.
    EXPECT_EQ(t.storedNames(), (QStringList{"B_0.jpg", "B_10.jpg", "B_20.jpg"}));
    for (const QString &name : t.storedNames()) {
        const QJsonObject probe = testsupport::ffprobe(t.storage + "/" + name);
        const QJsonObject stream = probe.value("streams").toArray().first().toObject();
        // ffprobe reports a JPEG as a video stream with the codec mjpeg, so this checks the real
        // format and not just the extension.
        EXPECT_EQ(stream.value("codec_name").toString(), "mjpeg") << name.toStdString();
        EXPECT_EQ(stream.value("width").toInt(), 64);
    }
    // Frames of different times differ (the test source moves).
    EXPECT_NE(testsupport::sha256(t.storage + "/B_0.jpg"), testsupport::sha256(t.storage + "/B_10.jpg"));
}

TEST(FrameTools, FivePicturesPerSecondKeepEveryFrame)
{
    RealFrames t;
    const QString clip = smallClip(t.dir.filePath("C.mp4"), 2.0);
    ASSERT_FALSE(clip.isEmpty());
    t.select(clip);
    auto run = t.tools.ExtractImagesSelectedMediaFileAction("5 pics per second");
    ASSERT_TRUE(run && waitForRun(*run));
    const QStringList names = t.storedNames();
    // Two seconds at five pictures each make ten. The assertion also protects first() and last(),
    // which need a list that is not empty.
    ASSERT_EQ(names.size(), 10);
    EXPECT_EQ(names.first(), "C_0_000.jpg");
    // Names hold the second and then the milliseconds. Pictures are 200 ms apart, so the tenth
    // lies at 9 * 200 = 1800 ms, written as 1_800.
    EXPECT_EQ(names.last(), "C_1_800.jpg");
    QSet<QString> hashes;
    for (const QString &name : names)
        hashes << testsupport::sha256(t.storage + "/" + name);
    // Equal pictures would share one entry in the set, so ten hashes mean ten different frames.
    // The clip has a frame each 100 ms, hence no two requests need the same one.
    EXPECT_EQ(hashes.size(), 10);
}

TEST(FrameTools, FramesAreShownUpright)
{
    QTemporaryDir dir;
    const QString clip = smallClip(dir.filePath("r.mp4"), 1.0);
    ASSERT_FALSE(clip.isEmpty());
    // This changes only the rotation stored in the file; the encoded frames stay 64 by 48.
    ASSERT_TRUE(testsupport::exiftoolWrite(clip, {"-Rotation=90"}));
    auto source = FfmpegFrameSource::open(clip);
    ASSERT_TRUE(source);
    const std::optional<QImage> frame = source->frameAt(0.5, true);
    ASSERT_TRUE(frame);
    // Width and height have traded places, which shows that the frame source applied the rotation
    // itself.
    EXPECT_EQ(frame->size(), QSize(48, 64));
}

TEST(FrameTools, FrameSourceWalksForwardAndBack)
{
    QTemporaryDir dir;
    const QString clip = smallClip(dir.filePath("w.mp4"), 8.0);
    ASSERT_FALSE(clip.isEmpty());
    auto source = FfmpegFrameSource::open(clip);
    ASSERT_TRUE(source);
    // The order of the three calls matters: the last one asks for a time the source has already
    // passed.
    const std::optional<QImage> at1 = source->frameAt(1.0, true);
    const std::optional<QImage> at7 = source->frameAt(7.0, true); // seeks ahead
    const std::optional<QImage> again = source->frameAt(1.0, true); // seeks back
    ASSERT_TRUE(at1 && at7 && again);
    // Going back must give exactly the same pixels as the first visit, not merely a frame near
    // that time.
    EXPECT_EQ(*at1, *again);
    EXPECT_NE(*at1, *at7);
    EXPECT_TRUE(source->frameAt(100.0, true)); // past the end: the last frame
    // Opening fails for a file that has sound but no picture, just as it does for a missing file.
    EXPECT_FALSE(FfmpegFrameSource::open(testsupport::makeTone(dir.filePath("t.wav"))));
    EXPECT_FALSE(FfmpegFrameSource::open(dir.filePath("missing.mp4")));
}
