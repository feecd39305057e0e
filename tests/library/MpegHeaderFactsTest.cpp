// MP3 stream facts taken from the frame headers instead of libavformat's
// stream analysis: where the shortcut is taken, and that records and probes
// come out the same as with the full analysis, field for field.
#include "library/MediaImporter.h"
#include "library/RecordJson.h"
#include "platform/NativePath.h"
#include "platform/media/AssetReaders.h"
#include "platform/media/DemuxerHint.h"
#include "platform/media/FfmpegHandles.h"
#include "platform/media/FfmpegProbe.h"
#include "platform/media/FileByteSource.h"
#include "platform/media/MpegAudioStreamFacts.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tagmoor;
using namespace tagmoor::media;

namespace {

struct Generated {
    const char *name;
    QString path;
    bool fromHeaders;  // the shortcut applies
};

bool ffmpeg(const QStringList &args)
{
    return testsupport::run(QStringLiteral("ffmpeg"), QStringList{"-v", "error", "-y"} + args).exitCode == 0;
}

// Tone or noise of some seconds through libmp3lame with extra options.
QString encode(const QString &dir, const QString &name, const QString &source, const QStringList &options)
{
    const QString path = dir + QLatin1Char('/') + name;
    return ffmpeg(QStringList{"-f", "lavfi", "-i", source, "-c:a", "libmp3lame"} + options + QStringList{path}) ? path
                                                                                                             : QString();
}

// The MPEG frames of an MP3 written without tags or VBR header.
QByteArray bareFrames(const QString &dir, const QString &name, const QString &bitRate, double seconds)
{
    const QString path = encode(dir, name, QStringLiteral("sine=d=%1").arg(seconds),
                                {"-b:a", bitRate, "-write_xing", "0", "-id3v2_version", "0"});
    return testsupport::fileBytes(path);
}

QString written(const QString &path, const QByteArray &bytes)
{
    return !bytes.isEmpty() && testsupport::writeBytes(path, bytes) ? path : QString();
}

// Noise as a JPEG (side 1200: 1.5 MB).
QString noiseJpeg(const QString &path, int side)
{
    return ffmpeg({"-f", "lavfi", "-i", QStringLiteral("nullsrc=s=%1x%1,geq=random(1)*255:random(2)*255:random(3)*255").arg(side),
                   "-frames:v", "1", "-q:v", "1", path})
               ? path
               : QString();
}

QList<Generated> generateMp3s(const QString &dir)
{
    const QString tone = QStringLiteral("sine=d=3");
    // An amplitude that swings makes the VBR encoder change bit rates.
    const QString swinging = QStringLiteral("aevalsrc=sin(440*2*PI*t)*(0.5+0.5*sin(3*PI*t))*random(0):d=3");
    QList<Generated> out = {
        {"CBR with Info header", encode(dir, "cbr.mp3", tone, {"-b:a", "128k"}), true},
        {"CBR without header", encode(dir, "cbr-bare.mp3", tone, {"-b:a", "128k", "-write_xing", "0"}), true},
        {"VBR with Xing header", encode(dir, "vbr.mp3", swinging, {"-q:a", "2"}), true},
        {"VBR without header", encode(dir, "vbr-bare.mp3", swinging, {"-q:a", "2", "-write_xing", "0"}), false},
        {"MPEG-2 mono 22.05 kHz", encode(dir, "lsf.mp3", "sine=d=3:sample_rate=22050", {"-b:a", "32k"}), true},
        {"MPEG-2.5 8 kHz", encode(dir, "mpeg25.mp3", "sine=d=3:sample_rate=8000", {"-b:a", "16k"}), true},
        {"stereo 48 kHz 320k", encode(dir, "stereo.mp3", "sine=d=3:sample_rate=48000", {"-ac", "2", "-b:a", "320k"}),
         true},
        {"a tenth of a second", encode(dir, "short.mp3", "sine=d=0.1", {"-b:a", "128k"}), true},
        {"half a second and ID3v1", encode(dir, "short-v1.mp3", "sine=d=0.5",
                                           {"-b:a", "96k", "-write_id3v1", "1", "-metadata", "title=Song"}),
         true},
        {"layer II", [&] {
             const QString path = dir + "/layer2.mp3";
             return ffmpeg({"-f", "lavfi", "-i", tone, "-c:a", "mp2", "-f", "mp2", path}) ? path : QString();
         }(), false},
    };
    // Covers: one as music has, one larger than the analysis's read budget (which pictures do not count toward).
    const QString smallCover = noiseJpeg(dir + "/small.jpg", 120);
    const QString bigCover = noiseJpeg(dir + "/big.jpg", 1200);
    for (const auto &[name, cover, fromHeaders] :
         {std::tuple{"30 KB cover", smallCover, true}, std::tuple{"1.5 MB cover", bigCover, true}}) {
        const QString path = dir + "/cover-" + QFileInfo(cover).baseName() + ".mp3";
        const bool made = !cover.isEmpty()
                          && ffmpeg({"-f", "lavfi", "-i", tone, "-i", cover, "-map", "0", "-map", "1", "-c:v", "copy",
                                     "-disposition:v", "attached_pic", "-c:a", "libmp3lame", "-b:a", "128k",
                                     "-id3v2_version", "3", "-metadata", "title=Song", path});
        out.append({name, made ? path : QString(), fromHeaders});
    }
    // Frames of two bit rates in a row, and frames broken by junk that holds a sync word.
    const QByteArray fast = bareFrames(dir, "part-128.raw.mp3", "128k", 1);
    const QByteArray slow = bareFrames(dir, "part-64.raw.mp3", "64k", 2);
    QByteArray junk(700, '\0');
    for (qsizetype i = 0; i < junk.size(); ++i)
        junk[i] = char(QRandomGenerator::global()->bounded(256));
    junk[100] = char(0xFF);
    junk[101] = char(0xFB);
    out.append({"bit rate changes", written(dir + "/two-rates.mp3", fast + slow), false});
    out.append({"junk between frames", written(dir + "/junk.mp3", fast + junk + slow), false});
    return out;
}

// Every field of two probes of the same file.
void expectSameProbe(const ProbeResult &a, const ProbeResult &b)
{
    EXPECT_EQ(a.ok, b.ok);
    EXPECT_EQ(a.error, b.error);
    EXPECT_EQ(a.formatName, b.formatName);
    EXPECT_EQ(a.duration.value, b.duration.value);
    EXPECT_EQ(a.duration.timescale, b.duration.timescale);
    EXPECT_EQ(a.bitRate, b.bitRate);
    EXPECT_EQ(a.tags, b.tags);
    ASSERT_EQ(a.tracks.size(), b.tracks.size());
    for (qsizetype i = 0; i < a.tracks.size(); ++i) {
        const MediaTrack &x = a.tracks[i];
        const MediaTrack &y = b.tracks[i];
        EXPECT_EQ(x.trackID, y.trackID);
        EXPECT_EQ(x.mediaType, y.mediaType);
        EXPECT_EQ(x.naturalSize, y.naturalSize);
        EXPECT_EQ(x.nominalFrameRate, y.nominalFrameRate);
        EXPECT_EQ(x.estimatedDataRate, y.estimatedDataRate);
        EXPECT_EQ(x.timeRange.start.value, y.timeRange.start.value);
        EXPECT_EQ(x.timeRange.duration.value, y.timeRange.duration.value);
        EXPECT_EQ(x.timeRange.duration.timescale, y.timeRange.duration.timescale);
        EXPECT_EQ(x.preferredTransform, y.preferredTransform);
        EXPECT_EQ(x.languageCode, y.languageCode);
        ASSERT_EQ(x.formatDescriptions.size(), y.formatDescriptions.size());
        for (qsizetype j = 0; j < x.formatDescriptions.size(); ++j) {
            const FormatDescription &p = x.formatDescriptions[j];
            const FormatDescription &q = y.formatDescriptions[j];
            EXPECT_EQ(p.mediaSubType, q.mediaSubType);
            EXPECT_EQ(p.colorPrimaries, q.colorPrimaries);
            EXPECT_EQ(p.transferFunction, q.transferFunction);
            EXPECT_EQ(p.yCbCrMatrix, q.yCbCrMatrix);
            EXPECT_EQ(p.bitsPerComponent, q.bitsPerComponent);
            EXPECT_EQ(p.sampleRate, q.sampleRate);
            EXPECT_EQ(p.channelsPerFrame, q.channelsPerFrame);
            EXPECT_EQ(p.framesPerPacket, q.framesPerPacket);
            EXPECT_EQ(p.bitsPerChannel, q.bitsPerChannel);
        }
    }
}

// Whether the shortcut fills in the file (opened as libavformat's mp3 demuxer would be).
bool takesShortcut(const QString &path)
{
    ffmpeg::FormatPtr format;
    if (ffmpeg::openInput(format, encodePath(path).constData(), nullptr, av_find_input_format("mp3")) < 0)
        return false;
    return fillMpegAudioStreamFacts(format.get());
}

class NoObserver : public library::ImportObserver
{
public:
    void fileFinished(const library::ImportProgress &, IKImageItemPtr) override {}
    void importLocalFolderChanged(bool, const QString &) override {}
};

// The records of path as "info --json" prints them (met in a folder, named
// alone), its asset read with the given analysis.
QJsonArray infoRecords(const QString &path, StreamAnalysis analysis)
{
    library::MediaSources sources = library::MediaSources::system();
    sources.openAsset = [analysis](const QString &p) { return readAsset(p, analysis); };
    NoObserver observer;
    const library::MediaImporter importer(observer, sources);
    QJsonArray out;
    for (const library::ImportMode mode : {library::ImportMode::FolderScan, library::ImportMode::SingleFile}) {
        const IKImageItemPtr record = importer.readFile(path, mode);
        out.append(record ? library::recordToJson(*record) : QJsonObject());
    }
    return out;
}

} // namespace

TEST(MpegHeaderFacts, TakenOnlyWhereEveryAnalysedFrameAgrees)
{
    QTemporaryDir dir;
    for (const Generated &file : generateMp3s(dir.path())) {
        SCOPED_TRACE(file.name);
        ASSERT_FALSE(file.path.isEmpty()) << "fixture not made";
        const auto source = FileByteSource::open(file.path);
        ASSERT_TRUE(source);
        ASSERT_STREQ(demuxerForContent(*source), "mp3");
        EXPECT_EQ(takesShortcut(file.path), file.fromHeaders);
    }
}

// Every audio sample of the corpus and every generated MP3: the probe and the
// record ("info --json", every key) are those of the full analysis, and the
// probe through the open file is the probe by name.
TEST(MpegHeaderFacts, ProbesAndRecordsEqualTheFullAnalysis)
{
    REQUIRE_CORPUS();
    QTemporaryDir dir;
    QStringList paths;
    for (const Generated &file : generateMp3s(dir.path()))
        if (!file.path.isEmpty())
            paths.append(file.path);
    QDirIterator it(testsupport::corpusDir() + "/audio", QDir::Files);
    while (it.hasNext())
        paths.append(it.next());
    int shortcuts = 0;
    int records = 0;
    for (const QString &path : paths) {
        SCOPED_TRACE(path.toStdString());
        const auto source = FileByteSource::open(path);
        ASSERT_TRUE(source);
        const char *hint = demuxerForContent(*source);
        shortcuts += hint && takesShortcut(path);
        expectSameProbe(probeWithFfmpeg(path, hint), probeWithFfmpeg(path, hint, StreamAnalysis::Full));
        // Read through the file held open, as the import does, the probe is the one by name.
        for (const StreamAnalysis analysis : {StreamAnalysis::HeadersWhereTheySuffice, StreamAnalysis::Full})
            expectSameProbe(probeWithFfmpeg(path, hint, analysis, source.get()), probeWithFfmpeg(path, hint, analysis));
        const QJsonArray fast = infoRecords(path, StreamAnalysis::HeadersWhereTheySuffice);
        const QJsonArray full = infoRecords(path, StreamAnalysis::Full);
        records += !full[1].toObject().isEmpty();
        EXPECT_EQ(fast, full) << QJsonDocument(fast).toJson().constData() << QJsonDocument(full).toJson().constData();
    }
    EXPECT_GE(shortcuts, 12) << "the corpus's MP3s and most generated ones take the shortcut";
    EXPECT_GE(records, 30);
}
