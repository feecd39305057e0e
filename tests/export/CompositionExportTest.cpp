// Compositions: inserted and scaled time ranges, audio stretched in sync, audio mix volume.

#include "export/ExportFixtures.h"
#include "export/ExportTestSupport.h"
#include "platform/export/ExportSession.h"
#include "platform/media/MediaAsset.h"

#include <QFile>
#include <QJsonArray>
#include <gtest/gtest.h>

using namespace tagmoor::media;
using namespace exporttest;

namespace {

// A composition of a file's first video and (when asked) audio track, scaled to factor times its length.
std::shared_ptr<MutableComposition> scaled(const QString &path, double seconds, double factor, bool audio)
{
    auto c = std::make_shared<MutableComposition>();
    const MediaTimeRange whole{MediaTime::zero(), MediaTime::fromSeconds(seconds)};
    // The helper uses EXPECT throughout, because gtest's ASSERT macros only work in functions that
    // return void.
    CompositionTrack *v = c->addMutableTrack(MediaType::Video);
    EXPECT_TRUE(v->insertTimeRange(whole, {path, MediaType::Video, 0, 0}, MediaTime::zero()));
    // A quarter turn maps (x, y) to (120 - y, x). The 120 is the height of the 160x120 clips used
    // here: without it the turned picture would lie at negative x, while with it the corner (0,
    // 120) lands on (0, 0).
    v->setPreferredTransform(QTransform(0, 1, -1, 0, 120, 0));
    if (audio) {
        CompositionTrack *a = c->addMutableTrack(MediaType::Audio);
        EXPECT_TRUE(a->insertTimeRange(whole, {path, MediaType::Audio, 0, 0}, MediaTime::zero()));
    }
    // Scaling the composition instead of one track stretches video and audio together, which keeps
    // them in sync. It has to follow the inserts, since it acts on the segments already in place.
    // For 6 s and a factor of 0.5 the new length is 3 s.
    c->scaleTimeRange(whole, multiply(whole.duration, factor));
    return c;
}

// Takes the first rotation found in the side data of any stream. A file without one gives 0, so a
// lost transform fails the 90 degree check.
double rotationOf(const QString &path)
{
    for (const QJsonValue &s : testsupport::ffprobe(path).value("streams").toArray())
        for (const QJsonValue &sd : s.toObject().value("side_data_list").toArray())
            if (sd.toObject().contains("rotation"))
                return sd.toObject().value("rotation").toDouble();
    return 0;
}

} // namespace

// Works on the segment list alone: nothing is exported and /x.mp4 is only a name. Each step builds
// on the segments left by the one before, so the expected times hold only in this order.
TEST(Composition, InsertAndScaleMoveSegments)
{
    MutableComposition c;
    CompositionTrack *t = c.addMutableTrack(MediaType::Video, 7);
    EXPECT_EQ(t->trackID(), 7);
    // Track ids are unique across media types. The video track already holds 7, so the audio track
    // is given 1 instead.
    EXPECT_EQ(c.addMutableTrack(MediaType::Audio, 7)->trackID(), 1);
    const SourceTrackRef src{"/x.mp4", MediaType::Video, 1, 0};
    ASSERT_TRUE(t->insertTimeRange({MediaTime::zero(), MediaTime::fromSeconds(4)}, src, MediaTime::zero()));
    // Inserting 2 s at 1 s splits the first piece and pushes its tail back.
    ASSERT_TRUE(t->insertTimeRange({MediaTime::fromSeconds(10), MediaTime::fromSeconds(2)}, src, MediaTime::fromSeconds(1)));
    // The track now plays source 0-1 s at 0 s, source 10-12 s at 1 s and source 1-4 s at 3 s, so 1
    // + 2 + 3 = 6 s. The tail keeps its own source start and only its target moves.
    EXPECT_DOUBLE_EQ(t->duration().seconds(), 6.0);
    ASSERT_EQ(t->segments().size(), 3);
    EXPECT_DOUBLE_EQ(t->segments()[2].sourceRange.start.seconds(), 1.0);
    EXPECT_DOUBLE_EQ(t->segments()[2].target.start.seconds(), 3.0);
    // Slowing the middle 2 s to 4 s.
    t->scaleTimeRange({MediaTime::fromSeconds(1), MediaTime::fromSeconds(2)}, MediaTime::fromSeconds(4));
    // The scaled piece grows from 2 s to 4 s, giving 1 + 4 + 3 = 8 s. Its scale is target length
    // over source length, 4 / 2 = 2, and the tail moves from 3 s to 5 s.
    EXPECT_DOUBLE_EQ(t->duration().seconds(), 8.0);
    EXPECT_DOUBLE_EQ(t->segments()[1].scale(), 2.0);
    EXPECT_DOUBLE_EQ(t->segments()[2].target.start.seconds(), 5.0);
    QString error;
    // An empty range is refused with a message, and so is an audio source on a video track, as the
    // next check shows.
    EXPECT_FALSE(t->insertTimeRange({MediaTime::zero(), MediaTime::zero()}, src, MediaTime::zero(), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(t->insertTimeRange({MediaTime::zero(), MediaTime::fromSeconds(1)},
                                    {"/x.mp4", MediaType::Audio, 2, 0}, MediaTime::zero()));
}

TEST(Composition, TwiceAsFastHalvesTheDuration)
{
    const QString folder = freshFolder("fast");
    // Passthrough keeps the encoded packets, so the new speed has to come from their timing. Both
    // the container and the video stream must report 6 x 0.5 = 3 s.
    ExportSession session(scaled(clips().six(), 6.0, 0.5, false), kPresetPassthrough);
    session.setOutputPath(folder + "/fast.mov");
    session.setOutputFileType(OutputFileType::QuickTimeMovie);
    runToEnd(session);
    ASSERT_EQ(session.status(), ExportStatus::Completed) << session.error().toStdString();
    EXPECT_NEAR(formatDuration(folder + "/fast.mov"), 3.0, 0.05);
    EXPECT_NEAR(streamDuration(folder + "/fast.mov", "video"), 3.0, 0.05);
    // The sign is dropped because only the quarter turn matters here, not which way the probe
    // counts it.
    EXPECT_DOUBLE_EQ(std::abs(rotationOf(folder + "/fast.mov")), 90.0);
}

TEST(Composition, HalfSpeedStretchesSoundToTheSameLength)
{
    // The copying and the encoding preset have to agree: 4 s slowed by a factor of 2 gives 8 s in
    // each track. Checking the two streams separately catches sound that kept its old length.
    for (const QString &preset : {kPresetPassthrough, kPresetHighestQuality}) {
        SCOPED_TRACE(preset.toStdString());
        const QString folder = freshFolder("slow");
        ExportSession session(scaled(clips().fourSound(), 4.0, 2.0, true), preset);
        session.setOutputPath(folder + "/slow.mov");
        session.setOutputFileType(OutputFileType::QuickTimeMovie);
        runToEnd(session);
        ASSERT_EQ(session.status(), ExportStatus::Completed) << session.error().toStdString();
        EXPECT_NEAR(streamDuration(folder + "/slow.mov", "video"), 8.0, 0.1);
        EXPECT_NEAR(streamDuration(folder + "/slow.mov", "audio"), 8.0, 0.1);
    }
}

TEST(Composition, TimeRangeCutsTheScaledTimeLine)
{
    for (const QString &preset : {kPresetMediumQuality, kPresetPassthrough}) {
        SCOPED_TRACE(preset.toStdString());
        const QString folder = freshFolder("slowcut");
        ExportSession session(scaled(clips().fourSound(), 4.0, 2.0, true), preset);
        session.setOutputPath(folder + "/cut.mov");
        session.setOutputFileType(OutputFileType::QuickTimeMovie);
        // The range is read after scaling: 2-5 s of the slowed time line is source 1-2.5 s, and it
        // must still last 3 s in the output.
        session.setTimeRange({MediaTime::fromSeconds(2), MediaTime::fromSeconds(3)}); // of the 8 s time line
        runToEnd(session);
        ASSERT_EQ(session.status(), ExportStatus::Completed) << session.error().toStdString();
        // Copied video starts at a key frame, so it may begin a little early.
        EXPECT_NEAR(streamDuration(folder + "/cut.mov", "video"), 3.0, preset == kPresetPassthrough ? 0.6 : 0.1);
        EXPECT_NEAR(streamDuration(folder + "/cut.mov", "audio"), 3.0, 0.1);
    }
}

TEST(Composition, AudioMixVolumeZeroSilencesTheSound)
{
    const QString folder = freshFolder("mute");
    auto c = scaled(clips().fourSound(), 4.0, 1.0, true);
    AudioMixInputParameters p;
    // The mix finds its track by id, so the id is read from the composition instead of being
    // assumed.
    p.trackID = c->tracksWithMediaType(MediaType::Audio).first()->trackID();
    p.setVolume(0.0f, MediaTime::zero());
    AudioMix mix;
    mix.inputParameters.append(p);
    // A preset that encodes is used because a volume change needs decoded samples, which a packet
    // copy never has.
    ExportSession session(c, kPresetHighestQuality);
    session.setOutputPath(folder + "/mute.mov");
    session.setOutputFileType(OutputFileType::QuickTimeMovie);
    session.setAudioMix(mix);
    runToEnd(session);
    ASSERT_EQ(session.status(), ExportStatus::Completed) << session.error().toStdString();
    // The sound is decoded into the null muxer, so no file is written. volumedetect reports
    // through the log at info level, which is why the verbosity is raised and stderr is searched.
    const auto r = testsupport::run("ffmpeg", {"-v", "info", "-i", folder + "/mute.mov", "-map", "0:a", "-af",
                                               "volumedetect", "-f", "null", "-"});
    // This is the level volumedetect prints for complete silence.
    EXPECT_TRUE(r.err.contains("max_volume: -91.0 dB")) << r.err.toStdString();
}

TEST(Composition, TracksOfAnOpenedAssetExportWithTheAssetSession)
{
    const QString folder = freshFolder("asset");
    const auto asset = MediaAsset::open(clips().fourSound());
    ASSERT_TRUE(asset->isReadable()) << asset->error().toStdString();
    auto c = std::make_shared<MutableComposition>();
    for (const MediaTrack &track : asset->tracks()) {
        // Tracks that are neither video nor audio have no place in the composition and are passed
        // over.
        if (track.mediaType == MediaType::Other)
            continue;
        CompositionTrack *t = c->addMutableTrack(track.mediaType);
        // The last two seconds, placed at the start.
        ASSERT_TRUE(t->insertTimeRange({MediaTime::fromSeconds(2), MediaTime::fromSeconds(2)},
                                       SourceTrackRef::fromAsset(*asset, track), MediaTime::zero()));
    }
    ExportSession session(c, kPresetPassthrough);
    session.setOutputPath(folder + "/tail.mov");
    session.setOutputFileType(OutputFileType::QuickTimeMovie);
    runToEnd(session);
    ASSERT_EQ(session.status(), ExportStatus::Completed) << session.error().toStdString();
    // Each track contributes source 2-4 s moved to 0 s, so the output lasts 2 s. Had the pieces
    // kept their source position, the length would be nearer 4 s.
    EXPECT_NEAR(formatDuration(folder + "/tail.mov"), 2.0, 0.1);

    // The asset session copies the file itself.
    ExportSession whole(asset, kPresetPassthrough);
    whole.setOutputPath(folder + "/whole.m4v");
    whole.setOutputFileType(OutputFileType::AppleM4V);
    runToEnd(whole);
    ASSERT_EQ(whole.status(), ExportStatus::Completed) << whole.error().toStdString();
    // The compared lines hold timestamps as well as packet hashes, so the copy has to keep the
    // timing and not just the data.
    EXPECT_EQ(streamChecksums(clips().fourSound()), streamChecksums(folder + "/whole.m4v"));
}
