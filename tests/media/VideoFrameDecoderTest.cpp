// The shared video frame decoder on generated clips whose frames carry their
// own number as their grey level (H.264 with B-frames, a key frame every ten
// frames), broken files, and the corpus videos judged by ffmpeg.
#include "platform/media/VideoFrameDecoder.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QJsonArray>
#include <algorithm>
#include <gtest/gtest.h>

using namespace tagmoor;
using namespace tagmoor::media;

namespace {

constexpr int kFrames = 50; // 2 s at 25 fps
// Frame n is grey at luma 16 + 4n: in full-range RGB that is 4n * 255 / 219.
constexpr double kStep = 4 * 255.0 / 219.0;

QString fixtureFolder()
{
    static QTemporaryDir dir;
    return dir.path();
}

QString make(const QString &name, const QStringList &args)
{
    const QString path = fixtureFolder() + "/" + name;
    if (QFile::exists(path))
        return path;
    const testsupport::ProcessResult r = testsupport::run("ffmpeg", QStringList{"-v", "error", "-y"} + args + QStringList{path});
    return r.exitCode == 0 ? path : QString();
}

// Lossless H.264 with B-frames and the index at the front.
QString numberedClip()
{
    return make("numbered.mp4", {"-f", "lavfi", "-i", QStringLiteral("color=c=black:s=64x48:r=25:d=2"), "-vf",
                                 "geq=lum='16+4*N':cb=128:cr=128", "-c:v", "libx264", "-preset", "veryfast", "-qp",
                                 "0", "-bf", "2", "-g", "10", "-pix_fmt", "yuv420p", "-movflags", "+faststart"});
}

// The numbered clip cut after 60% of its bytes: its index promises frames that are not there.
QString truncatedClip()
{
    const QString path = fixtureFolder() + "/truncated.mp4";
    const QByteArray whole = testsupport::fileBytes(numberedClip());
    return testsupport::writeBytes(path, whole.left(whole.size() * 6 / 10)) ? path : QString();
}

int frameNumber(const QImage &image)
{
    return image.isNull() ? -1 : qRound(qRed(image.pixel(image.width() / 2, image.height() / 2)) / kStep);
}

std::unique_ptr<VideoFrameDecoder> openOrFail(const QString &path, VideoFrameDecoder::Options options = {})
{
    VideoFrameDecoder::Failure failure = VideoFrameDecoder::Failure::None;
    auto decoder = VideoFrameDecoder::open(path, options, &failure);
    EXPECT_TRUE(decoder) << path.toStdString() << " failure " << int(failure);
    return decoder;
}

int64_t ptsOf(const VideoFrameDecoder &decoder, double seconds)
{
    return decoder.startPts() + std::llround(seconds / av_q2d(decoder.stream()->time_base));
}

// The numbers of the frames from the current position up to and including the
// first one after pts (all of them when pts is past the end).
QList<int> numbersThrough(VideoFrameDecoder &decoder, int64_t pts)
{
    QList<int> numbers;
    while (const AVFrame *frame = decoder.next()) {
        numbers << frameNumber(decoder.image(frame, {}, true));
        if (VideoFrameDecoder::presentationPts(frame) > pts)
            break;
    }
    return numbers;
}

} // namespace

TEST(VideoFrameDecoder, SeeksLandOnTheKeyFrameAtOrBeforeTheTimeAndDecodeForward)
{
    auto decoder = openOrFail(numberedClip(), {.threads = 0});
    ASSERT_TRUE(decoder);
    // In turns forward and back; each time the frames run from the key frame
    // (every tenth) one by one past the frame shown at that time.
    const struct {
        double seconds;
        int shown; // the frame shown at that time
    } cases[] = {{1.0, 25}, {0.0, 0}, {1.96, 49}, {0.52, 13}, {1.239, 30}, {0.4, 10}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.seconds);
        const int64_t target = ptsOf(*decoder, c.seconds);
        decoder->seek(target);
        const QList<int> numbers = numbersThrough(*decoder, target);
        ASSERT_FALSE(numbers.isEmpty());
        EXPECT_EQ(numbers.first(), c.shown / 10 * 10);
        for (int i = 1; i < numbers.size(); ++i)
            EXPECT_EQ(numbers[i], numbers[i - 1] + 1);
        EXPECT_TRUE(numbers.contains(c.shown));
        EXPECT_LE(numbers.last(), c.shown + 1);
    }
}

TEST(VideoFrameDecoder, EndOfStreamDrainsTheLastFramesAndStaysEnded)
{
    // The B-frames' reordering holds the last frames in the decoder until it is drained.
    for (int threads : {1, 0}) {
        SCOPED_TRACE(threads);
        auto decoder = openOrFail(numberedClip(), {.threads = threads});
        ASSERT_TRUE(decoder);
        QList<int> numbers = numbersThrough(*decoder, INT64_MAX);
        ASSERT_EQ(numbers.size(), kFrames);
        for (int i = 0; i < kFrames; ++i)
            EXPECT_EQ(numbers[i], i);
        EXPECT_FALSE(decoder->next());
        EXPECT_FALSE(decoder->next());
        // A seek after the end starts over.
        decoder->seek(ptsOf(*decoder, 0.0));
        const AVFrame *first = decoder->next();
        ASSERT_TRUE(first);
        EXPECT_EQ(frameNumber(decoder->image(first, {}, true)), 0);
    }
}

TEST(VideoFrameDecoder, TruncatedFileEndsWhereItsDataEnds)
{
    const QString truncated = truncatedClip();
    ASSERT_FALSE(truncated.isEmpty());
    auto decoder = openOrFail(truncated);
    ASSERT_TRUE(decoder);
    const QList<int> numbers = numbersThrough(*decoder, INT64_MAX);
    ASSERT_FALSE(numbers.isEmpty());
    EXPECT_LT(numbers.size(), kFrames);
    EXPECT_EQ(numbers.first(), 0);
    EXPECT_FALSE(decoder->next());
    // A time past the cut: whatever frames are left, the decoder ends.
    decoder->seek(ptsOf(*decoder, 1.9));
    const QList<int> late = numbersThrough(*decoder, INT64_MAX);
    EXPECT_LE(late.size(), kFrames);
    EXPECT_FALSE(decoder->next());
}

TEST(VideoFrameDecoder, FilesWithoutAVideoToDecode)
{
    QTemporaryDir dir;
    const QString tone = testsupport::makeTone(dir.filePath("tone.mp3"));
    const QString picture = testsupport::makePicture(dir.filePath("cover.png"));
    const QString withCover = make("cover.mp3", {"-i", tone, "-i", picture, "-map", "0", "-map", "1", "-c", "copy",
                                                 "-disposition:v", "attached_pic"});
    ASSERT_TRUE(testsupport::writeBytes(dir.filePath("text.mp4"), QByteArray("no media here\n").repeated(100)));
    ASSERT_FALSE(tone.isEmpty());
    ASSERT_FALSE(withCover.isEmpty());
    using F = VideoFrameDecoder::Failure;
    const struct {
        QString path;
        bool attachedPictures;
        F failure;
    } cases[] = {
        {dir.filePath("missing.mp4"), true, F::Unreadable},
        {dir.filePath("text.mp4"), true, F::Unreadable},
        {tone, true, F::NoVideo},
        {withCover, false, F::NoVideo}, // cover art is no video to the frame tools
        {withCover, true, F::None},     // but a thumbnail
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString() + (c.attachedPictures ? " with pictures" : ""));
        F failure = F::None;
        auto decoder = VideoFrameDecoder::open(c.path, {.attachedPictures = c.attachedPictures}, &failure);
        EXPECT_EQ(failure, c.failure);
        EXPECT_EQ(bool(decoder), c.failure == F::None);
        if (decoder) {
            const AVFrame *frame = decoder->next();
            ASSERT_TRUE(frame);
            EXPECT_EQ(decoder->image(frame, {}, true).size(), QSize(64, 48));
        }
    }
}

TEST(VideoFrameDecoder, ImagesAreTurnedStretchedAndFittedAsAsked)
{
    // White left half, black right half, with a quarter-turn display matrix.
    const QString halves = make("halves.mp4", {"-f", "lavfi", "-i", "color=c=black:s=64x48:r=25:d=0.2", "-vf",
                                               "drawbox=x=0:y=0:w=32:h=48:color=white:t=fill", "-c:v", "libx264",
                                               "-pix_fmt", "yuv420p"});
    const QString rotated = make("rotated.mp4", {"-i", halves, "-c", "copy", "-metadata:s:v", "rotate=90"});
    const QString wide = make("wide.mp4", {"-f", "lavfi", "-i", "color=c=gray:s=64x48:r=25:d=0.2", "-vf", "setsar=2",
                                           "-c:v", "libx264", "-pix_fmt", "yuv420p"});
    ASSERT_FALSE(rotated.isEmpty());
    ASSERT_FALSE(wide.isEmpty());
    const struct {
        QString path;
        FrameConversion conversion;
        bool upright;
        QSize size;
    } cases[] = {
        {rotated, {}, true, QSize(48, 64)},
        {rotated, {}, false, QSize(64, 48)},
        {rotated, {.format = QImage::Format_RGB888, .maxSide = 32}, true, QSize(24, 32)},
        {wide, {.squarePixels = true}, true, QSize(128, 48)},
        {wide, {}, true, QSize(64, 48)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString() + " " + std::to_string(c.conversion.maxSide));
        auto decoder = openOrFail(c.path);
        ASSERT_TRUE(decoder);
        const AVFrame *frame = decoder->next();
        ASSERT_TRUE(frame);
        const QImage image = decoder->image(frame, c.conversion, c.upright);
        EXPECT_EQ(image.size(), c.size);
        EXPECT_EQ(image.format(), c.conversion.format);
        if (c.path == rotated) {
            // Upright, the left half comes to the bottom, as ffmpeg shows it.
            const QPoint white = c.upright ? QPoint(image.width() / 2, image.height() - 3) : QPoint(2, image.height() / 2);
            const QPoint black = c.upright ? QPoint(image.width() / 2, 2) : QPoint(image.width() - 3, image.height() / 2);
            EXPECT_GT(qGray(image.pixel(white)), 200);
            EXPECT_LT(qGray(image.pixel(black)), 50);
        }
    }
}

TEST(VideoFrameDecoder, CorpusVideosDecodeWhereFfmpegDoes)
{
    REQUIRE_CORPUS();
    QFile manifest(testsupport::corpus("MANIFEST.tsv"));
    ASSERT_TRUE(manifest.open(QIODevice::ReadOnly));
    int decoded = 0;
    for (const QByteArray &line : manifest.readAll().split('\n')) {
        const QString name = QString::fromUtf8(line.split('\t').first());
        if (!name.startsWith("video/"))
            continue;
        SCOPED_TRACE(name.toStdString());
        const QString path = testsupport::corpus(name);
        // ffmpeg's verdict: does the first video stream give a frame, and of what size upright?
        const testsupport::ProcessResult r = testsupport::run(
            "ffmpeg", {"-v", "quiet", "-i", path, "-map", "0:V:0", "-frames:v", "1", "-f", "framemd5", "-"});
        const bool ffmpegDecodes = r.exitCode == 0 && std::ranges::count_if(r.out.split('\n'), [](const QByteArray &l) {
            return !l.isEmpty() && !l.startsWith('#');
        }) == 1;
        const QJsonArray streams = testsupport::ffprobe(path, {"-select_streams", "V:0"}).value("streams").toArray();
        auto decoder = VideoFrameDecoder::open(path, {});
        EXPECT_EQ(bool(decoder), !streams.isEmpty());
        const AVFrame *frame = decoder ? decoder->next() : nullptr;
        EXPECT_EQ(bool(frame), ffmpegDecodes);
        if (!frame || streams.isEmpty())
            continue;
        ++decoded;
        const QJsonObject stream = streams.first().toObject();
        QSize size(stream.value("width").toInt(), stream.value("height").toInt());
        for (const QJsonValue &side : stream.value("side_data_list").toArray())
            if (std::abs(side.toObject().value("rotation").toInt()) == 90)
                size.transpose();
        EXPECT_EQ(decoder->image(frame, {}, true).size(), size);
    }
    EXPECT_GE(decoded, 5);
}
