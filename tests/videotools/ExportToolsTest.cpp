// The export-based tools and the speed changes on real exports, judged by
// ffprobe and exiftool.
#include "VideoToolFakes.h"
#include "VideoToolHarness.h"

#include "support/TestSupport.h"
#include "videotools/StandardVideoServices.h"

#include <QJsonArray>
#include <cmath>
#include <gtest/gtest.h>

using namespace videotoolfakes;

namespace {

struct RealExports : Harness {
    StandardVideoServices standard;
    RealExports() : Harness(standard.services(nullptr, 2)) {}
};

// The clip is small to keep encoding quick, and it carries a title and an artist so that a test
// can see whether metadata survives an export.
QString clipWithSound(const QString &path, double seconds = 2.0, int width = 160, int height = 120)
{
    testsupport::ClipOptions options;
    options.seconds = seconds;
    options.width = width;
    options.height = height;
    options.extraArgs = {"-metadata", "title=Harbour at dawn", "-metadata", "artist=Tagmoor Test"};
    return testsupport::makeClip(path, options);
}

// Equal codec and packet count in source and output are what these tests take as the sign of a
// stream copy.
struct StreamFacts {
    QString codec;
    qint64 packets = 0;
    double duration = 0;
};

// Per stream in file order, packets counted by ffprobe.
QList<StreamFacts> streamsOf(const QString &path)
{
    QList<StreamFacts> list;
    // Without -count_packets ffprobe leaves out nb_read_packets, and each count would read as 0.
    const QJsonObject probe = testsupport::ffprobe(path, {"-count_packets"});
    for (const QJsonValue &v : probe.value("streams").toArray()) {
        const QJsonObject s = v.toObject();
        // ffprobe writes these numbers as JSON strings, so they go through toString() first;
        // reading them directly as numbers would give 0.
        list << StreamFacts{s.value("codec_name").toString(), s.value("nb_read_packets").toString().toLongLong(),
                            s.value("duration").toString().toDouble()};
    }
    return list;
}

QString majorBrand(const QString &path)
{
    // Brands are four characters padded with spaces, so "qt  " has to be trimmed before it can
    // equal "qt".
    return testsupport::ffprobe(path).value("format").toObject().value("tags").toObject().value("major_brand").toString().trimmed();
}

QString codecsOf(const QString &path)
{
    QStringList codecs;
    for (const StreamFacts &s : streamsOf(path))
        codecs << s.codec;
    // The order is that of the file, so "h264,aac" also states that the picture comes first, and a
    // lone "h264" that there is no sound.
    return codecs.join(',');
}

// The title wherever the container keeps it.
QString titleOf(const QString &path)
{
    const QJsonObject tags = testsupport::exiftool(path);
    // The keys carry the group prefix that exiftool adds for -G1. The first key present decides,
    // even when its value is empty.
    for (const char *key : {"ItemList:Title", "UserData:Title", "Keys:Title"}) {
        if (tags.contains(key))
            return tags.value(key).toString();
    }
    return {};
}

} // namespace

TEST(ExportTools, ConversionCopiesTheStreamsIntoEachContainer)
{
    RealExports t;
    const QString clip = clipWithSound(t.dir.filePath("src/clip.mp4"));
    ASSERT_FALSE(clip.isEmpty());
    // The hash is taken before any run so that the check at the end covers all three conversions.
    const QString before = testsupport::sha256(clip);
    const QList<StreamFacts> source = streamsOf(clip);
    // Both streams must exist here, because the loop below indexes source[0] and source[1].
    ASSERT_EQ(source.size(), 2);
    t.select(clip);
    const struct {
        const char *title;
        const char *name;
        const char *brand;
    } cases[] = {{"Convert to MOV", "clip.mov", "qt"}, {"Convert to M4V", "clip.m4v", "M4V"},
                 {"Convert to MP4", "clip.mp4", "mp42"}};
    // The last case gives the output the source's own file name; the two do not meet because the
    // source lies in src and the output in the storage folder.
    for (const auto &c : cases) {
        // The action returns a pointer that may be null, so it is tested before it is
        // dereferenced.
        auto run = t.tools.ConvertSelectedMediaFileFormatAction(c.title);
        ASSERT_TRUE(run && waitForRun(*run)) << c.title;
        const QString out = t.stored(c.name);
        const QList<StreamFacts> copied = streamsOf(out);
        ASSERT_EQ(copied.size(), 2) << c.name;
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(copied[i].codec, source[i].codec) << c.name;
            EXPECT_EQ(copied[i].packets, source[i].packets) << c.name; // a copy, not a re-encode
        }
        EXPECT_EQ(majorBrand(out), c.brand) << c.name;
        EXPECT_EQ(titleOf(out), "Harbour at dawn") << c.name;
    }
    EXPECT_EQ(testsupport::sha256(clip), before);
    EXPECT_EQ(t.viewer.requests().size(), 3); // each run reveals its first output
}

TEST(ExportTools, ConversionOfTheCorpusKeepsDescriptiveMetadata)
{
    // The macro returns from the enclosing function on failure, so it has to stand in the test
    // body itself and not in a helper that returns a value.
    REQUIRE_CORPUS();
    RealExports t;
    // QFile::copy does not create folders, so src must exist before the sample is copied into it.
    QDir().mkpath(t.dir.filePath("src"));
    const QString source = testsupport::copyCorpus("video/with-gps.mov", t.dir.filePath("src"));
    ASSERT_FALSE(source.isEmpty());
    const QList<StreamFacts> streams = streamsOf(source);
    t.select(source);
    auto run = t.tools.ConvertSelectedMediaFileFormatAction("Convert to MP4");
    ASSERT_TRUE(run && waitForRun(*run));
    const QString out = t.stored("with-gps.mp4");
    const QJsonObject in = testsupport::exiftool(source);
    const QJsonObject tags = testsupport::exiftool(out);
    for (const char *key : {"Keys:Make", "Keys:Model", "Keys:CreationDate", "Keys:GPSCoordinates"}) {
        // The source value must not be empty: a tag missing from both files would compare equal
        // and prove nothing.
        EXPECT_FALSE(in.value(key).toString().isEmpty()) << key;
        EXPECT_EQ(tags.value(key).toString(), in.value(key).toString()) << key;
    }
    const QList<StreamFacts> copied = streamsOf(out);
    // Only the first two streams are compared, so the output may hold more than these.
    ASSERT_GE(copied.size(), 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(copied[i].packets, streams[i].packets);
}

TEST(ExportTools, PlayableCorpusVideosConvertAsCopies)
{
    REQUIRE_CORPUS();
    RealExports t;
    const QStringList names{"37.mp4", "itunes.mov", "sample_640x360.mov", "small_video.mp4", "blank_video.m4v"};
    QHash<QString, QString> hashes;
    // The samples are selected where they lie, not as copies. Their hashes are therefore taken
    // before the run and compared afterwards, to show that the corpus stays unchanged.
    for (const QString &name : names) {
        const QString path = testsupport::corpus("video/" + name);
        ASSERT_FALSE(path.isEmpty()) << name.toStdString();
        hashes.insert(path, testsupport::sha256(path));
        t.select(path);
    }
    auto run = t.tools.ConvertSelectedMediaFileFormatAction("Convert to MOV");
    ASSERT_TRUE(run && waitForRun(*run));
    // One run handles all five files, so a single failed file has to show up here.
    EXPECT_EQ(run->failureCount(), 0);
    for (const QString &name : names) {
        const QString path = testsupport::corpus("video/" + name);
        const QString out = t.stored(QFileInfo(name).completeBaseName() + ".mov");
        const QList<StreamFacts> a = streamsOf(path);
        const QList<StreamFacts> b = streamsOf(out);
        ASSERT_FALSE(b.isEmpty()) << name.toStdString();
        // The two files may differ in their number of streams, so only the indexes present in both
        // are compared.
        for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i) {
            // Only H.264 and AAC streams are required to arrive unchanged; for other codecs the
            // test leaves the outcome open.
            if (a[i].codec == "h264" || a[i].codec == "aac") {
                EXPECT_EQ(b[i].codec, a[i].codec) << name.toStdString();
                EXPECT_EQ(b[i].packets, a[i].packets) << name.toStdString();
            }
        }
        EXPECT_EQ(majorBrand(out), "qt") << name.toStdString();
        EXPECT_EQ(testsupport::sha256(path), hashes.value(path));
    }
}

TEST(ExportTools, CompressionQualitiesReEncodeAndOrderBySize)
{
    RealExports t;
    // A busy picture (noise) so that the qualities differ clearly.
    testsupport::ClipOptions options;
    options.seconds = 2;
    options.width = 640;
    options.height = 480;
    // A low CRF value makes x264 spend many bits, so the source is large and each quality has room
    // to shrink it.
    options.extraArgs = {"-metadata", "title=Busy", "-crf", "10"};
    const QString clip = testsupport::makeClip(t.dir.filePath("src/busy.mp4"), options);
    ASSERT_FALSE(clip.isEmpty());
    t.select(clip);
    QList<qint64> sizes;
    for (const char *title : {"High video quality", "Medium video quality", "Low video quality"}) {
        auto run = t.tools.CompressSelectedMediaFileAction(title);
        ASSERT_TRUE(run && waitForRun(*run)) << title;
        // Each pass writes to the same name, so codecs, title and size must be read before the
        // next pass replaces the file.
        const QString out = t.stored("busy.mp4");
        EXPECT_EQ(codecsOf(out), "h264,aac") << title;
        EXPECT_EQ(titleOf(out), "Busy") << title;
        sizes << QFileInfo(out).size();
    }
    // The sizes are in the order of the titles: high, medium, low. Each step must be strictly
    // smaller.
    EXPECT_GT(sizes[0], sizes[1]);
    EXPECT_GT(sizes[1], sizes[2]);
    // The low quality must also save a good deal in itself: a source of 4 MB would have to end
    // below 1 MB.
    EXPECT_LT(sizes[2], QFileInfo(clip).size() / 4);
    EXPECT_EQ(t.viewer.requests().size(), 3);
}

TEST(ExportTools, CompressionMirrorsTheImportedFolder)
{
    RealExports t;
    const QString clip = clipWithSound(t.dir.filePath("Videos/Trip/day1/clip.mov"), 1.0, 64, 48);
    ASSERT_FALSE(clip.isEmpty());
    // The part of the path below the root is kept: Videos/Trip/day1/clip.mov becomes
    // Trip/day1/clip.mov in the storage folder.
    t.root = {true, t.dir.filePath("Videos")};
    t.select(clip);
    auto run = t.tools.CompressSelectedMediaFileAction("Low video quality");
    ASSERT_TRUE(run && waitForRun(*run));
    const QString out = t.storage + "/Trip/day1/clip.mov";
    EXPECT_EQ(run->outputs(), QStringList{out});
    EXPECT_EQ(majorBrand(out), "qt");
}

TEST(ExportTools, SoundRemovalAndExtraction)
{
    RealExports t;
    const QString clip = clipWithSound(t.dir.filePath("src/clip.mp4"), 1.0, 64, 48);
    ASSERT_FALSE(clip.isEmpty());
    // Both files stay selected for the whole test, so the removal has to pass over the one without
    // a picture and the extraction over the one without video.
    t.select(clip);
    t.select(testsupport::makeTone(t.dir.filePath("src/voice.m4a"), 1.0)); // no video
    auto removal = t.tools.removeSoundFromMediaFileFormatAction();
    ASSERT_TRUE(removal && waitForRun(*removal));
    // The full list is compared, so an extra output for the sound file would fail here.
    EXPECT_EQ(removal->outputs(), QStringList{t.stored("clip.mp4")});
    EXPECT_EQ(codecsOf(t.stored("clip.mp4")), "h264");
    EXPECT_EQ(majorBrand(t.stored("clip.mp4")), "qt");

    for (int pass = 0; pass < 2; ++pass) { // the second replaces the first
        auto extraction = t.tools.ExtractSelectedMediaFileAction();
        ASSERT_TRUE(extraction && waitForRun(*extraction));
    }
    EXPECT_EQ(codecsOf(t.stored("clip.m4a")), "aac");
    EXPECT_EQ(majorBrand(t.stored("clip.m4a")), "M4A");
    // Two names are ruled out, one with the extension appended and one with it replaced, since
    // either could come from extracting the sound file.
    EXPECT_FALSE(QFile::exists(t.stored("voice.m4a.m4a")));
    EXPECT_FALSE(QFile::exists(t.stored("voice.m4a"))); // audio files are not extracted
    // The exact list also shows that the second extraction left no numbered copy beside the first.
    EXPECT_EQ(t.storedNames(), (QStringList{"clip.m4a", "clip.mp4"}));
}

TEST(ExportTools, SpeedChangesTheDurationAndStretchesTheSound)
{
    RealExports t;
    const QString clip = clipWithSound(t.dir.filePath("src/clip.mov"), 4.0, 64, 48);
    ASSERT_FALSE(clip.isEmpty());
    t.select(clip);
    const double frame = 1.0 / 25.0;
    // The source lasts 4 s, so 2X gives 4 / 2 = 2 s, 20X gives 0.2 s and 0.5X gives 8 s through
    // either action. The last row expects 3X to leave the 4 s as they are.
    const struct {
        bool slowDown;
        const char *title;
        double seconds;
    } cases[] = {{false, "2X", 2.0}, {false, "20X", 0.2}, {false, "0.5X", 8.0}, {true, "0.5X", 8.0},
                 {false, "3X", 4.0}};
    // Counted once before the loop: 4 s at the default 25 frames per second make 100 video
    // packets.
    const qint64 sourcePackets = streamsOf(clip)[0].packets;
    for (const auto &c : cases) {
        auto run = c.slowDown ? t.tools.SlowDownVideoMediaFileFormatAction(c.title)
                              : t.tools.SpeedSelectedMediaFileFormatAction(c.title);
        ASSERT_TRUE(run && waitForRun(*run)) << c.title;
        // All cases write to the same clip.mov, so each result is measured before the next run
        // replaces it.
        const QList<StreamFacts> streams = streamsOf(t.stored("clip.mov"));
        ASSERT_EQ(streams.size(), 2) << c.title;
        EXPECT_EQ(streams[0].codec, "h264");
        EXPECT_EQ(streams[1].codec, "aac");
        // One frame lasts 0.04 s, so for 2 s a picture length between 1.959 and 2.041 s passes.
        // The sound is allowed two frames, as its packets do not end on frame borders.
        EXPECT_NEAR(streams[0].duration, c.seconds, frame + 1e-3) << c.title;
        // The sound lasts as long as the picture.
        EXPECT_NEAR(streams[1].duration, c.seconds, 2 * frame) << c.title;
        EXPECT_EQ(majorBrand(t.stored("clip.mov")), "qt");
        if (c.slowDown) { // the picture is copied, only its times change
            EXPECT_EQ(streams[0].packets, sourcePackets);
        }
    }
}

TEST(ExportTools, ASourceAtTheOutputPathIsNeverWrittenOver)
{
    RealExports t;
    // A source that already lies in the storage folder under the output's name.
    const QString clip = clipWithSound(t.stored("clip.mp4"), 1.0, 64, 48);
    ASSERT_FALSE(clip.isEmpty());
    // This hash is what proves that the source survives, because the output would by default take
    // exactly this path.
    const QString before = testsupport::sha256(clip);
    t.select(clip);
    auto run = t.tools.CompressSelectedMediaFileAction("Low video quality");
    ASSERT_TRUE(run && waitForRun(*run));
    EXPECT_EQ(run->failureCount(), 0);
    EXPECT_EQ(testsupport::sha256(clip), before); // the source stays; the output takes the next free name
    // Hidden files are listed as well, so a leftover temporary file with a leading dot would fail
    // the test. The list is sorted by name, and a space sorts before a dot, which puts "clip
    // 2.mp4" first.
    EXPECT_EQ(QDir(t.storage).entryList(QDir::Files | QDir::Hidden), QStringList({"clip 2.mp4", "clip.mp4"}));
    EXPECT_EQ(codecsOf(t.stored("clip 2.mp4")), "h264,aac");
    // The length shows that the whole clip was exported under the new name, not just its
    // beginning.
    EXPECT_NEAR(streamsOf(t.stored("clip 2.mp4"))[0].duration, 1.0, 0.05);
}
