/*
 * Opens media files through MediaAsset and checks the tracks it describes: sub-type, frame size,
 * rate, rotation, colour names and audio format. Many inputs are encoded on the spot into a
 * temporary directory, so the encoder options double as expected values; ffprobe and exiftool
 * supply others. Format descriptions are read with value(0), which yields a default-constructed
 * element for an empty list, so a missing description shows as a failed comparison rather than an
 * out-of-range access.
 */
#include "platform/media/MediaAsset.h"
#include "support/TestSupport.h"

#include <QJsonArray>
#include <gtest/gtest.h>

using namespace tagmoor::media;

namespace {
// Turns a transform back into clockwise degrees by comparing matrix entries. Qt maps (x, y) to
// (m11*x + m21*y, m12*x + m22*y), so 0, 1, -1, 0 sends (1, 0) to (0, 1), a 90 degree clockwise
// turn with y pointing down. The comparisons are exact, which suits quarter turns since their
// entries are whole numbers.
int rotationOf(const QTransform &t)
{
    if (t.m11() == 0 && t.m12() == 1 && t.m21() == -1 && t.m22() == 0)
        return 90;
    if (t.m11() == 0 && t.m12() == -1 && t.m21() == 1 && t.m22() == 0)
        return 270;
    // A rotation with -1 in both diagonal entries has zeros elsewhere, so the other two need no
    // check.
    if (t.m11() == -1 && t.m22() == -1)
        return 180;
    // Identity ends here, but so do other angles and plain mirrorings, so 0 alone does not prove
    // an identity transform.
    return 0;
}

// One generated clip and what its tracks must report. The options drive the encoder and also
// supply the expected duration, size and frame rate. videoSubType must not be null, since its
// first character is read to see whether video is expected.
struct ClipCase {
    const char *name;
    const char *file;
    testsupport::ClipOptions options;
    const char *videoSubType;   // empty: no video expected
    const char *audioSubType;
};
} // namespace

// Generated clips across codecs and containers: sub-types, sizes, rates, audio format.
TEST(Tracks, GeneratedClipsDescribeTheirStreams)
{
    using testsupport::ClipOptions;
    // Sub-types are compared as four-character codes, padding included, hence the trailing space
    // in "aac ".
    const QList<ClipCase> cases = {
        {"h264 aac mp4", "a.mp4", ClipOptions{.seconds = 1, .width = 320, .height = 240, .fps = 25, .extraArgs = {}}, "avc1", "aac "},
        {"hevc mov", "b.mov",
         ClipOptions{.seconds = 1, .width = 160, .height = 96, .fps = 30, .videoCodec = "libx265",
                     .extraArgs = {"-tag:v", "hvc1", "-x265-params", "log-level=none"}},
         "hvc1", "aac "},
        {"prores pcm mov", "c.mov",
         ClipOptions{.seconds = 0.5, .width = 128, .height = 96, .fps = 24, .videoCodec = "prores_ks",
                     .audioCodec = "pcm_s16le", .extraArgs = {"-profile:v", "2"}},
         "apcn", "lpcm"},
        {"mpeg4 mp3 mp4", "d.mp4",
         ClipOptions{.seconds = 1, .width = 176, .height = 144, .fps = 15, .videoCodec = "mpeg4", .audioCodec = "libmp3lame", .extraArgs = {}},
         "mp4v", ".mp3"},
        {"alac m4a", "e.m4a", ClipOptions{.seconds = 1, .audio = true, .audioCodec = "alac", .extraArgs = {"-vn"}}, "", "alac"},
        {"h264 mkv", "f.mkv", ClipOptions{.seconds = 1, .width = 320, .height = 180, .fps = 25, .audioCodec = "ac3", .extraArgs = {}},
         "avc1", "ac-3"},
        {"mjpeg avi", "g.avi", ClipOptions{.seconds = 1, .width = 160, .height = 120, .fps = 10, .videoCodec = "mjpeg",
                                           .audioCodec = "pcm_s16le", .extraArgs = {"-pix_fmt", "yuvj420p"}},
         "jpeg", "lpcm"},
    };
    QTemporaryDir dir;
    for (const ClipCase &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = testsupport::makeClip(dir.filePath(c.file), c.options);
        ASSERT_FALSE(path.isEmpty());
        const auto asset = MediaAsset::open(path);
        ASSERT_TRUE(asset->isReadable()) << asset->error().toStdString();
        EXPECT_NEAR(asset->duration().seconds(), c.options.seconds, 0.1);
        const QJsonArray streams = testsupport::ffprobe(path).value("streams").toArray();

        const QList<MediaTrack> video = asset->tracksWithMediaType(MediaType::Video);
        // The first character is the terminating zero when no video is expected, as in the alac
        // case, where -vn drops it.
        if (*c.videoSubType) {
            ASSERT_EQ(video.size(), 1);
            const MediaTrack &v = video.first();
            EXPECT_EQ(v.formatDescriptions.value(0).mediaSubType, c.videoSubType);
            EXPECT_EQ(v.naturalSize, QSizeF(c.options.width, c.options.height));
            EXPECT_NEAR(v.nominalFrameRate, c.options.fps, 0.05);
            EXPECT_GT(v.estimatedDataRate, 0);
            EXPECT_TRUE(v.preferredTransform.isIdentity());
        } else {
            EXPECT_TRUE(video.isEmpty());
        }
        const QList<MediaTrack> audio = asset->tracksWithMediaType(MediaType::Audio);
        ASSERT_EQ(audio.size(), 1);
        const FormatDescription fd = audio.first().formatDescriptions.value(0);
        EXPECT_EQ(fd.mediaSubType, c.audioSubType);
        for (const QJsonValue &s : streams)
            if (s.toObject().value("codec_type").toString() == "audio") {
                // ffprobe prints sample_rate as a JSON string but channels as a number, hence the
                // different conversions.
                EXPECT_EQ(fd.sampleRate, s.toObject().value("sample_rate").toString().toDouble());
                // MP3 in MP4 states its channels only in the frames; the sample entry says 2.
                if (fd.mediaSubType != ".mp3") {
                    EXPECT_EQ(fd.channelsPerFrame, s.toObject().value("channels").toInt());
                }
            }
        // An AAC-LC packet holds 1024 samples and an MPEG-1 Layer III one 1152. The other codecs
        // are not checked for packet size.
        if (fd.mediaSubType == "aac ") {
            EXPECT_EQ(fd.framesPerPacket, 1024);
        } else if (fd.mediaSubType == ".mp3") {
            EXPECT_EQ(fd.framesPerPacket, 1152);
        }
    }
}

TEST(Tracks, DisplayMatrixGivesRotationAndNaturalSizeStaysUnrotated)
{
    QTemporaryDir dir;
    const QString path = testsupport::makeClip(dir.filePath("r.mp4"), {.seconds = 0.5, .width = 192, .height = 108, .audio = false, .extraArgs = {}});
    ASSERT_FALSE(path.isEmpty());
    for (const char *rotate : {"90", "180", "270"}) {
        for (const char *ext : {"mov", "mp4"}) {
            SCOPED_TRACE(std::string(rotate) + "." + ext);
            const QString rotated = dir.filePath(QStringLiteral("rot%1.%2").arg(rotate, ext));
            // Copying the stream leaves the coded 192x108 frames untouched and changes only the
            // rotation metadata, which is why naturalSize must stay the same for the three angles.
            ASSERT_EQ(testsupport::run("ffmpeg", {"-v", "error", "-y", "-i", path, "-c", "copy", "-metadata:s:v:0",
                                                  QStringLiteral("rotate=%1").arg(rotate), rotated}).exitCode, 0);
            const QList<MediaTrack> video = MediaAsset::open(rotated)->tracksWithMediaType(MediaType::Video);
            ASSERT_EQ(video.size(), 1);
            EXPECT_EQ(video.first().naturalSize, QSizeF(192, 108));
            // Going through QVariant gives text whether the JSON holds a number or a string;
            // QJsonValue::toString alone returns an empty text for a number.
            const QString exifRotation = testsupport::exiftool(rotated).value("Composite:Rotation").toVariant().toString();
            EXPECT_EQ(QString::number(rotationOf(video.first().preferredTransform)), exifRotation);
        }
    }
}

TEST(Tracks, ColourDescriptionNamesFollowTheCodePoints)
{
    QTemporaryDir dir;
    // The first three members are ffmpeg option values, the last three the names expected back.
    // The smpte170m row expects three different names, so swapped fields would show.
    struct Case { const char *primaries, *trc, *matrix; const char *p, *t, *m; };
    const Case cases[] = {
        {"bt709", "bt709", "bt709", "ITU_R_709_2", "ITU_R_709_2", "ITU_R_709_2"},
        {"bt2020", "smpte2084", "bt2020nc", "ITU_R_2020", "SMPTE_ST_2084_PQ", "ITU_R_2020"},
        {"smpte170m", "smpte170m", "smpte170m", "SMPTE_C", "ITU_R_709_2", "ITU_R_601_4"},
    };
    for (const Case &c : cases) {
        for (const char *ext : {"mov", "mkv"}) {
            SCOPED_TRACE(std::string(c.primaries) + "." + ext);
            const QString path = testsupport::makeClip(
                dir.filePath(QStringLiteral("%1.%2").arg(c.primaries, ext)),
                {.seconds = 0.2, .width = 64, .height = 48, .audio = false,
                 .extraArgs = {"-color_primaries", c.primaries, "-color_trc", c.trc, "-colorspace", c.matrix}});
            ASSERT_FALSE(path.isEmpty());
            const FormatDescription fd =
                MediaAsset::open(path)->tracksWithMediaType(MediaType::Video).value(0).formatDescriptions.value(0);
            EXPECT_EQ(fd.colorPrimaries, c.p);
            EXPECT_EQ(fd.transferFunction, c.t);
            EXPECT_EQ(fd.yCbCrMatrix, c.m);
        }
    }
}

TEST(Tracks, CorpusTracksMatchExiftool)
{
    REQUIRE_CORPUS();
    const auto asset = MediaAsset::open(testsupport::corpus("video/with-gps.mov"));
    const QList<MediaTrack> video = asset->tracksWithMediaType(MediaType::Video);
    ASSERT_EQ(video.size(), 1);
    EXPECT_EQ(video.first().naturalSize, QSizeF(568, 320));
    // Stored as 568x320 with a quarter turn, the picture is shown as 320x568; naturalSize keeps
    // the stored order.
    EXPECT_EQ(rotationOf(video.first().preferredTransform), 90);
    EXPECT_NEAR(video.first().nominalFrameRate, 30, 0.1);
    EXPECT_EQ(video.first().formatDescriptions.value(0).colorPrimaries, "ITU_R_709_2");
    const QList<MediaTrack> audio = asset->tracksWithMediaType(MediaType::Audio);
    ASSERT_EQ(audio.size(), 1);
    EXPECT_EQ(audio.first().formatDescriptions.value(0).mediaSubType, "aac ");
    EXPECT_EQ(audio.first().formatDescriptions.value(0).sampleRate, 44100);
    EXPECT_EQ(audio.first().formatDescriptions.value(0).channelsPerFrame, 1);

    const auto alac = MediaAsset::open(testsupport::corpus("audio/empty_alac.m4a"));
    EXPECT_EQ(alac->tracks().value(0).formatDescriptions.value(0).mediaSubType, "alac");
    const auto fragmented = MediaAsset::open(testsupport::corpus("video/no-tags.3g2"));
    EXPECT_NEAR(fragmented->duration().seconds(),
                testsupport::exiftool(testsupport::corpus("video/no-tags.3g2"), {"-n"}).value("QuickTime:Duration").toDouble(), 0.05);
}
