// Stream description texts of video and audio tracks.
#include "library/StreamDescriber.h"

#include <gtest/gtest.h>

using namespace tagmoor;
using namespace tagmoor::library;

namespace {

// Builds a video track with a fixed rate of 8,000,000 and fixed colour primaries, so that a test
// varies just the size, frame rate, transform and codec code. Fields not set here keep their
// defaults, which is what makes some of the texts expected below read "Unknown".
media::MediaTrack videoTrack(QSizeF size, float fps, QTransform transform, QString code = QStringLiteral("avc1"))
{
    media::MediaTrack t;
    t.mediaType = media::MediaType::Video;
    t.naturalSize = size;
    t.nominalFrameRate = fps;
    t.estimatedDataRate = 8'000'000;
    t.preferredTransform = transform;
    // 1001 / 100 is 10.01 s. This differs on purpose from the 10.0f handed to describeVideoTrack
    // in the first test, so "10.01 s" there proves that the duration text comes from the track and
    // not from the argument.
    t.timeRange.duration = media::MediaTime{1001, 100};
    media::FormatDescription f;
    f.mediaSubType = std::move(code);
    f.colorPrimaries = QStringLiteral("ITU_R_709_2");
    t.formatDescriptions = {f};
    return t;
}

// The audio counterpart: 441000 / 44100 gives exactly 10 s. The sample rate and the frames per
// packet are parameters because the frame rate text is their quotient.
media::MediaTrack audioTrack(QString code, double rate, int framesPerPacket)
{
    media::MediaTrack t;
    t.mediaType = media::MediaType::Audio;
    t.estimatedDataRate = 128000;
    t.timeRange.duration = media::MediaTime{441000, 44100};
    media::FormatDescription f;
    f.mediaSubType = std::move(code);
    f.sampleRate = rate;
    f.framesPerPacket = framesPerPacket;
    t.formatDescriptions = {f};
    return t;
}

TEST(StreamDescriber, RotatedH264Video)
{
    IKImageItem r;
    // Ten million bytes over 10.0 s would also make 8,000,000 bit/s, equal to the track's own
    // estimate, so the two rate texts below agree whichever of the two sources a field uses.
    describeVideoTrack(videoTrack({1920, 1080}, 29.97f, QTransform(0, 1, -1, 0, 1080, 0)), 10'000'000, 10.0f, r);
    EXPECT_EQ(r.videocodeIDStr(), QStringLiteral("avc1"));
    // The stored size is shown, not the displayed one: the quarter turn does not swap width and
    // height, and the 16:9 below follows the same order.
    EXPECT_EQ(r.videoResolutionStr(), QStringLiteral("1920 X 1080"));
    EXPECT_EQ(r.videoCodeFPSStr(), QStringLiteral("29.97 FPS"));
    // This field carries the rotation, whatever its name says. The matrix starts with 0, 1, whose
    // angle is 90 degrees.
    EXPECT_EQ(r.videoBitDepStr(), QStringLiteral("90°"));
    EXPECT_EQ(r.videoAspectStr(), QStringLiteral("16:9"));
    EXPECT_EQ(r.videoCurScaleStr(), QStringLiteral("1.00x"));
    EXPECT_EQ(r.fileVideoEncodeFormat(), QStringLiteral("H.264"));
    EXPECT_EQ(r.videoDurationStr(), QStringLiteral("10.01 s"));
    EXPECT_EQ(r.fileVideoDataRate(), QStringLiteral("8.00 Mbit/s"));
    EXPECT_EQ(r.videoDataRateStr(), QStringLiteral("8.00 Mbit/s"));
    EXPECT_EQ(r.videoColorPrimStr(), QStringLiteral("ITU_R_709_2"));
    EXPECT_EQ(r.videoTransfStr(), QStringLiteral("Unknown"));
    // Bits per pixel and frame: 8,000,000 / (1920 × 1080 × 29.97) is 0.1287, rounded to three
    // decimals.
    EXPECT_EQ(r.videoCodePointStr(), QStringLiteral("0.129"));
}

TEST(StreamDescriber, RotationAndScaleFromTheTransform)
{
    // The transform lists its four matrix values first, then the shift. With 0, -1 in front the
    // angle is -90, which must be reported as 270, so rotations stay non-negative here. The
    // all-zero matrix has no direction and must give rotation 0 and scale 0 instead of an
    // undefined number.
    struct Case { QTransform t; int rotation; double scale; };
    const Case cases[] = {
        {QTransform(), 0, 1.0},
        {QTransform(0, 1, -1, 0, 0, 0), 90, 1.0},
        {QTransform(0, -1, 1, 0, 0, 0), 270, 1.0},
        {QTransform(-1, 0, 0, -1, 0, 0), 180, 1.0},
        {QTransform(2, 0, 0, 2, 0, 0), 0, 2.0},
        {QTransform(0, 0, 0, 0, 0, 0), 0, 0.0},
    };
    for (const Case &c : cases) {
        const media::MediaTrack t = videoTrack({640, 480}, 25, c.t);
        EXPECT_EQ(StreamDescriber(t).rotation(), c.rotation);
        EXPECT_DOUBLE_EQ(StreamDescriber(t).currentScales().first, c.scale);
    }
}

TEST(StreamDescriber, AspectRatioByEuclid)
{
    EXPECT_EQ(StreamDescriber::gcd(1920, 1080), 120);
    // A zero second operand ends the algorithm and returns the first. For 1920 and 1080 the
    // remainders are 840, 240, 120, 0, hence 120.
    EXPECT_EQ(StreamDescriber::gcd(7, 0), 7);
    EXPECT_EQ(StreamDescriber(videoTrack({1440, 1080}, 25, {})).aspectRatioStr(), QStringLiteral("4:3"));
    // The divisor of 568 and 320 is 8, which leaves 71:40. The exact ratio is expected, not the
    // nearest familiar one such as 16:9.
    EXPECT_EQ(StreamDescriber(videoTrack({568, 320}, 25, {})).aspectRatioStr(), QStringLiteral("71:40"));

    IKImageItem r;
    // An empty frame has neither a ratio nor a pixel count to divide by. The two fields react
    // differently: the ratio becomes the text "Unknown", while the bits per pixel stay null.
    describeVideoTrack(videoTrack({0, 0}, 25, {}), 1000, 1.0f, r);
    EXPECT_EQ(r.videoAspectStr(), QStringLiteral("Unknown"));
    EXPECT_TRUE(r.videoCodePointStr().isNull());
}

TEST(StreamDescriber, CodecNamesAndCompressionModes)
{
    // Each row gives one code with the results of three separate lookups. A code that a name
    // lookup does not know comes back unchanged, whereas the mode falls back to "Unknown". The
    // lookups do not depend on each other: "ec-3" has a mode but no audio name, "aace" a name but
    // no mode. The trailing space in "aac " belongs to the four-character code.
    struct Case { const char *code; const char *video; const char *audio; const char *mode; };
    const Case cases[] = {
        {"avc1", "H.264", "avc1", "Unknown"},   {"hvc1", "HEVC", "hvc1", "Unknown"},
        {"ap4h", "Apple ProRes 4444", "ap4h", "Unknown"}, {"apcn", "Apple ProRes 422", "apcn", "Unknown"},
        {"jpeg", "JPEG", "jpeg", "Unknown"},    {"mp4v", "MPEG-4", "mp4v", "Unknown"},
        {".mp3", ".mp3", "MP3", "Lossy"},       {"aac ", "aac ", "AAC", "Lossy"},
        {"aace", "aace", "AAC ELD", "Unknown"}, {"ac-3", "ac-3", "AC-3", "Lossy"},
        {"alac", "alac", "Apple Lossless", "Lossy"}, {"cac3", "cac3", "E-AC-3", "Unknown"},
        {"ec-3", "ec-3", "ec-3", "Lossy"},      {"opus", "opus", "opus", "Lossy"},
        {"lpcm", "lpcm", "Linear PCM", "Lossless"}, {"fLaC", "fLaC", "fLaC", "Unknown"},
    };
    for (const Case &c : cases) {
        const QString code = QString::fromLatin1(c.code);
        EXPECT_EQ(StreamDescriber::videoCodecName(code), QString::fromUtf8(c.video)) << c.code;
        EXPECT_EQ(StreamDescriber::audioCodecName(code), QString::fromUtf8(c.audio)) << c.code;
        EXPECT_EQ(StreamDescriber::compressionMode(code), QString::fromLatin1(c.mode)) << c.code;
    }
}

TEST(StreamDescriber, AacAudioTrack)
{
    IKImageItem r;
    // A value from an earlier step is already in place, so the "44.10 kHz" below shows that the
    // track's own rate replaces it.
    r.setFileSampleRate(QStringLiteral("44100 Hz"));
    describeAudioTrack(audioTrack(QStringLiteral("aac "), 44100, 1024), r);
    EXPECT_EQ(r.audioCodecIDStr(), QStringLiteral("aac "));
    EXPECT_EQ(r.fileAudioEncodeFormat(), QStringLiteral("AAC"));
    // The compression mode ends up in this field, despite the name.
    EXPECT_EQ(r.audioTrackIDStr(), QStringLiteral("Lossy"));
    EXPECT_EQ(r.fileSampleRate(), QStringLiteral("44.10 kHz"));
    // Packets per second: 44100 / 1024 is 43.066, rounded to two decimals.
    EXPECT_EQ(r.audioFrameRateStr(), QStringLiteral("43.07 FPS"));
    EXPECT_EQ(r.audioDataRateStr(), QStringLiteral("128.00 kb/s"));
    EXPECT_EQ(r.audioDurationStr(), QStringLiteral("10.00 s"));
}

TEST(StreamDescriber, PcmAndTracksWithoutDescription)
{
    IKImageItem r;
    describeAudioTrack(audioTrack(QStringLiteral("lpcm"), 48000, 1), r);
    EXPECT_EQ(r.audioTrackIDStr(), QStringLiteral("Lossless"));
    EXPECT_EQ(r.fileAudioEncodeFormat(), QStringLiteral("Linear PCM"));

    // With no format description at all, every getter called below has to answer "Unknown" instead
    // of reading the first entry of an empty list.
    media::MediaTrack bare;
    bare.mediaType = media::MediaType::Audio;
    const StreamDescriber d(bare);
    EXPECT_EQ(d.mediaSubTypeString(), QStringLiteral("Unknown"));
    EXPECT_EQ(d.audioEncodeFormat(), QStringLiteral("Unknown"));
    EXPECT_EQ(d.GetAuidoCompressMode(), QStringLiteral("Unknown"));
    EXPECT_EQ(d.colorPrimaries(), QStringLiteral("Unknown"));
    EXPECT_EQ(d.GetAudioSamplingRate(), QStringLiteral("Unknown"));
}

TEST(StreamDescriber, MissingTracksLeaveFieldsAlone)
{
    const media::MediaAsset asset(QStringLiteral("/x.mov"), QStringLiteral("isobmff"), {}, media::MediaTime{600, 600},
                                  {audioTrack(QStringLiteral("aac "), 44100, 1024)});
    IKImageItem r;
    // The asset holds a single audio track. The video fields must remain null, not turn into
    // "Unknown", and the absence of video must not stop the audio track from being described.
    describeTracks(asset, 1000, 1.0f, r);
    EXPECT_TRUE(r.videoResolutionStr().isNull());
    EXPECT_TRUE(r.fileVideoDataRate().isNull());
    EXPECT_EQ(r.fileAudioEncodeFormat(), QStringLiteral("AAC"));
}

} // namespace
