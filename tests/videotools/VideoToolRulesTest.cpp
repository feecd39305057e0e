/*
 * Checks the rules that the video tools build on, without running a tool or an export: menu titles
 * turned into numbers, containers and qualities, the type and folder of an output, and the times
 * and names of extracted frames. The parts meet in the frame rules, where a title gives an
 * interval, the interval gives a list of times, and the times give file names. Title lookups
 * answer unknown input with a default, while the schedule answers unusable input with an empty
 * list. Most checks are plain calculations; only the same-file check creates files.
 */
#include "videotools/FrameSchedule.h"
#include "videotools/VideoOutputRules.h"
#include "videotools/VideoToolTitles.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tagmoor::videotools;

// Titles are matched exactly, case included, and an unknown one gives 1: "2x" and "3X" leave the
// speed as it is, and "1 picture every minute" means one a second. The two speed tables differ, so
// "2X" is 2 for speeding up but falls back to 1 for slowing down.
TEST(VideoToolTitles, FactorsAndIntervalsByTitle)
{
    // 0.2 is the single-precision value widened, in both tables.
    EXPECT_EQ(kFifthFactor, 0.20000000298023224);
    struct Case {
        double (*lookup)(const QString &);
        const char *title;
        double value;
    };
    const Case cases[] = {
        {speedFactorForTitle, "0.2X", 0.20000000298023224}, {speedFactorForTitle, "0.5X", 0.5},
        {speedFactorForTitle, "1X", 1},                      {speedFactorForTitle, "2X", 2},
        {speedFactorForTitle, "4X", 4},                      {speedFactorForTitle, "8X", 8},
        {speedFactorForTitle, "20X", 20},                    {speedFactorForTitle, "3X", 1},
        {speedFactorForTitle, "", 1},                        {speedFactorForTitle, "2x", 1},
        {slowDownFactorForTitle, "0.2X", 0.20000000298023224}, {slowDownFactorForTitle, "0.5X", 0.5},
        {slowDownFactorForTitle, "2X", 1},
        {frameIntervalForTitle, "5 pics per second", 0.20000000298023224},
        {frameIntervalForTitle, "1 picture per second", 1},
        {frameIntervalForTitle, "1 picture every 5 seconds", 5},
        {frameIntervalForTitle, "1 picture every 10 seconds", 10},
        {frameIntervalForTitle, "1 picture every 30 seconds", 30},
        {frameIntervalForTitle, "1 picture every minute", 1},
    };
    // The values are compared exactly, which works because the expected fifth is written with all
    // the digits of the widened value; a plain 0.2 would not match.
    for (const Case &c : cases)
        EXPECT_EQ(c.lookup(QString::fromLatin1(c.title)), c.value) << c.title;
}

TEST(VideoToolTitles, ContainersAndQualitiesFallBack)
{
    EXPECT_EQ(extensionFor(containerForTitle("Convert to MP4")), "mp4");
    EXPECT_EQ(extensionFor(containerForTitle("Convert to MOV")), "mov");
    EXPECT_EQ(extensionFor(containerForTitle("Convert to M4V")), "m4v");
    // An unknown container title falls back to MP4, and an unknown quality to High.
    EXPECT_EQ(extensionFor(containerForTitle("Convert to AVI")), "mp4");
    EXPECT_EQ(qualityForTitle("Medium video quality"), CompressionQuality::Medium);
    EXPECT_EQ(qualityForTitle("Low video quality"), CompressionQuality::Low);
    EXPECT_EQ(qualityForTitle("High video quality"), CompressionQuality::High);
    EXPECT_EQ(qualityForTitle("Best"), CompressionQuality::High);
    EXPECT_EQ(speedTitles().size(), 7);
    EXPECT_EQ(frameIntervalTitles().first(), "5 pics per second");
}

TEST(VideoOutputRules, OutputTypeByExtensionIgnoresCase)
{
    EXPECT_EQ(outputTypeForExtension("mp4"), OutputFileType::MPEG4);
    EXPECT_EQ(outputTypeForExtension("MPEG"), OutputFileType::MPEG4);
    EXPECT_EQ(outputTypeForExtension("mpeg"), OutputFileType::MPEG4);
    EXPECT_EQ(outputTypeForExtension("M4V"), OutputFileType::AppleM4V);
    EXPECT_EQ(outputTypeForExtension("Mov"), OutputFileType::QuickTimeMovie);
    // An extension without a known type is no error; it gives None, and compression passes that on
    // for an avi source.
    EXPECT_EQ(outputTypeForExtension("avi"), OutputFileType::None);
    EXPECT_EQ(outputTypeForExtension(""), OutputFileType::None);
}

TEST(VideoOutputRules, MirroredFolderAfterAFolderImport)
{
    const ImportRoot root{true, "/Users/u/Videos"};
    // The root is cut off the source's folder and the rest is put below the storage folder:
    // /Users/u/Videos/Trip/day1 leaves Trip/day1.
    EXPECT_EQ(mirroredOutputFolder("/S", "/Users/u/Videos/Trip/day1/clip.mov", root), "/S/Trip/day1");
    EXPECT_EQ(mirroredOutputFolder("/S/", "/Users/u/Videos/Trip/clip.mov", root), "/S/Trip");
    // Not a folder import: the storage folder itself.
    EXPECT_EQ(mirroredOutputFolder("/S", "/Users/u/Videos/Trip/clip.mov", {false, "/Users/u/Videos"}), "/S");
    // A source outside the root (imported earlier) or sharing only a name prefix.
    EXPECT_EQ(mirroredOutputFolder("/S", "/tmp/clip.mov", root), "/S");
    EXPECT_EQ(mirroredOutputFolder("/S", "/Users/u/VideosOld/clip.mov", root), "/S");
    // A folder imported from the file-system root.
    EXPECT_EQ(mirroredOutputFolder("/S", "/Trip/clip.mov", {true, "/"}), "/S/Trip");
    // Nothing leaves the storage folder.
    EXPECT_EQ(mirroredOutputFolder("/S", "/Users/u/Videos/../../../etc/clip.mov", root), "/S");
}

TEST(VideoOutputRules, NamesAndSameFile)
{
    EXPECT_EQ(baseNameOf("clip.mov"), "clip");
    // Only the last extension is cut off, and a leading dot does not start one.
    EXPECT_EQ(baseNameOf("a.b.mp4"), "a.b");
    EXPECT_EQ(baseNameOf("noext"), "noext");
    EXPECT_EQ(baseNameOf(".hidden"), ".hidden");
    EXPECT_EQ(joinPath("/S", "a"), "/S/a");
    EXPECT_EQ(joinPath("/S/", "a"), "/S/a");

    QTemporaryDir dir;
    const QString file = dir.filePath("x.mov");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    ASSERT_TRUE(QFile::link(file, dir.filePath("link.mov")));
    // Links are followed and "./" is resolved, so different spellings of one file count as the
    // same. A path that does not exist, such as y.mov, matches nothing here.
    EXPECT_TRUE(isSameFile(file, dir.filePath("link.mov")));
    EXPECT_TRUE(isSameFile(file, dir.path() + "/./x.mov"));
    EXPECT_FALSE(isSameFile(file, dir.filePath("y.mov")));
}

TEST(FrameSchedule, TimesByRepeatedAddition)
{
    EXPECT_EQ(frameTimes(3.5, 1), (QList<double>{0, 1, 2, 3}));
    // The end is exclusive: a clip of exactly 3 s has no frame at 3.
    EXPECT_EQ(frameTimes(3.0, 1), (QList<double>{0, 1, 2}));
    EXPECT_EQ(frameTimes(25, 10), (QList<double>{0, 10, 20}));
    // Zero, negative, NaN and infinite durations and a zero interval give no times. Adding 0 again
    // and again, or adding towards infinity, would never reach an end.
    EXPECT_TRUE(frameTimes(0, 1).isEmpty());
    EXPECT_TRUE(frameTimes(-1, 1).isEmpty());
    EXPECT_TRUE(frameTimes(NAN, 1).isEmpty());
    EXPECT_TRUE(frameTimes(INFINITY, 1).isEmpty());
    EXPECT_TRUE(frameTimes(10, 0).isEmpty());
    // Five a second over two seconds: ten frames, the sixth just past 1 s.
    const QList<double> fifths = frameTimes(2.0, kFifthFactor);
    // The widened fifth lies slightly above 0.2, so ten steps come to just over 2 and the end is
    // passed after ten frames. Ten additions of a plain 0.2 stop at 1.9999999999999998, which
    // would let in an eleventh.
    ASSERT_EQ(fifths.size(), 10);
    EXPECT_GE(fifths[5], 1.0);
}

TEST(FrameSchedule, NamesForWholeSecondsAndFifths)
{
    QStringList names;
    for (const FrameShot &shot : frameShots("B", 25, 10))
        names << shot.fileName;
    EXPECT_EQ(names, (QStringList{"B_0.jpg", "B_10.jpg", "B_20.jpg"}));

    names.clear();
    for (const FrameShot &shot : frameShots("B", 2.5, 1))
        names << shot.fileName;
    EXPECT_EQ(names, (QStringList{"B_0.jpg", "B_1.jpg", "B_2.jpg"}));

    // Five a second over twelve seconds: every frame named apart, in time order.
    const QList<FrameShot> shots = frameShots("B", 12, kFifthFactor);
    // The same reasoning gives 60 frames: step 60 is just over 12 s, and the last frame, step 59,
    // is at about 11.8 s.
    ASSERT_EQ(shots.size(), 60);
    // With a fractional interval the name holds seconds and milliseconds, both padded with zeros:
    // step 4 at 0.8 s becomes 00_800, and step 5 becomes 01_000.
    EXPECT_EQ(shots[0].fileName, "B_00_000.jpg");
    EXPECT_EQ(shots[1].fileName, "B_00_200.jpg");
    EXPECT_EQ(shots[4].fileName, "B_00_800.jpg");
    EXPECT_EQ(shots[5].fileName, "B_01_000.jpg");
    EXPECT_EQ(shots[59].fileName, "B_11_800.jpg");
    QStringList sorted;
    for (const FrameShot &shot : shots)
        sorted << shot.fileName;
    QStringList byName = sorted;
    byName.sort();
    // The padding is what makes a sort by name equal the order in time; unpadded, 10 would sort
    // before 2.
    EXPECT_EQ(byName, sorted);
    // A repeated name would make one frame overwrite another.
    EXPECT_EQ(QSet<QString>(sorted.begin(), sorted.end()).size(), 60);
}
