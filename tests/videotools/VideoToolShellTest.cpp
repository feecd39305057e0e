/*
 * Drives VideoTools through fake export, media and GIF services and checks the requests they got,
 * the outputs a run lists and what the file viewer was told to show. A test selects paths, starts
 * a tool by its text label, waits for the returned run and then reads the fakes. The exporter
 * finishes jobs by itself or, in manual mode, holds them pending so that a test can look at a run
 * halfway or cancel it. Its requests pile up over the life of a Shell, so a second run in the same
 * test adds to those of the first.
 */
#include "VideoToolFakes.h"
#include "VideoToolHarness.h"


#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tagmoor;
using namespace tagmoor::videotools;
using namespace videotoolfakes;

namespace {

struct Shell : Harness {
    FakeExporter exporter;
    FakeMedia media;
    FakeGif gif;

    // The base is built before the three fakes, so Harness gets the addresses of objects that do
    // not exist yet and may only store them while it is constructed. The null stands in the
    // viewer's place, which environment() fills with the recording viewer.
    explicit Shell(bool manual = false, int limit = 2, double duration = 3.5)
        : Harness({&exporter, &media, &gif, nullptr, limit}), exporter(manual), media(duration)
    {
    }
    // Puts each name below src/ in the scratch folder, apart from the storage folder, and creates
    // no file there. It hides the Harness function that takes one path, hence the qualified call.
    void select(const QStringList &names)
    {
        for (const QString &name : names)
            Harness::select(dir.filePath("src/" + name));
    }
    // Paths are taken relative to the storage folder, so a mirrored subfolder shows up in the
    // name. They are sorted because outputs are listed as they are written, and two exports may
    // finish in either order.
    QStringList outputNames(const VideoToolRun &run) const
    {
        QStringList names;
        for (const QString &path : run.outputs())
            names << QDir(storage).relativeFilePath(path);
        names.sort();
        return names;
    }
};

} // namespace

TEST(VideoToolShell, NoSelectionShowsTheAlertAndStartsNothing)
{
    Shell shell;
    for (VideoTool tool : {VideoTool::Convert, VideoTool::Gif, VideoTool::Frames}) {
        EXPECT_EQ(shell.tools.start(tool, "Convert to MP4"), nullptr);
    }
    // One alert for each of the three refused starts.
    ASSERT_EQ(shell.alerts.alerts().size(), 3);
    const AlertRequest &alert = shell.alerts.alerts().first();
    EXPECT_EQ(alert.title, "No Item has been selected");
    EXPECT_EQ(alert.informativeText, "Please select at least one item to process.");
    EXPECT_EQ(alert.buttons, QStringList{" Ok "});
    EXPECT_TRUE(shell.exporter.requests().isEmpty());
}

TEST(VideoToolShell, ConversionSkipsAudioAndRevealsOnlyTheFirstOutput)
{
    Shell shell;
    // Four paths give two exports: song.mp3 and notes.txt are passed over, and b.MOV comes out
    // under the lower-case extension of the target format.
    shell.select({"song.mp3", "a.mp4", "b.MOV", "notes.txt"});
    auto run = shell.tools.ConvertSelectedMediaFileFormatAction("Convert to MOV");
    ASSERT_TRUE(run);
    ASSERT_TRUE(waitForRun(*run));
    EXPECT_EQ(shell.outputNames(*run), (QStringList{"a.mov", "b.mov"}));
    const QList<VideoExportRequest> requests = shell.exporter.requests();
    ASSERT_EQ(requests.size(), 2);
    for (const VideoExportRequest &r : requests) {
        EXPECT_EQ(r.preset, ExportPreset::Passthrough);
        EXPECT_EQ(r.fileType, OutputFileType::QuickTimeMovie);
        EXPECT_TRUE(r.optimizeForNetworkUse);
        EXPECT_TRUE(r.keepMetadata);
    }
    EXPECT_EQ(shell.viewer.requests(), QStringList{"reveal: " + shell.storage + "/a.mov"});
    EXPECT_EQ(shell.viewer.revealRoots(), QStringList{shell.storage});
}

TEST(VideoToolShell, AnOutputThatLandsAfterTheShellIsGoneIsNotRevealed)
{
    Shell shell(true);
    shell.select({"a.mp4"});
    // A shell of its own, gone (as at quitting) while the reveal is on its way.
    auto tools = std::make_unique<VideoTools>(shell.environment({&shell.exporter, &shell.media, &shell.gif, nullptr, 2}));
    auto run = tools->ConvertSelectedMediaFileFormatAction("Convert to MOV");
    ASSERT_TRUE(run);
    QElapsedTimer timer;
    timer.start();
    // The export does not have to be pending when the action returns, so events are processed
    // until it is, for 20 seconds at most.
    while (shell.exporter.pendingCount() == 0 && timer.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_TRUE(shell.exporter.completeOne());
    // No events are processed between completing the job and dropping the shell, so what the
    // completion queued for this thread is delivered only inside waitForRun. The run is held
    // separately and still lists its output.
    tools.reset();
    ASSERT_TRUE(waitForRun(*run));
    EXPECT_EQ(shell.outputNames(*run), QStringList{"a.mov"});
    EXPECT_TRUE(shell.viewer.requests().isEmpty());
}

TEST(VideoToolShell, CompressionMirrorsTheImportedFolderAndRevealsEveryOutput)
{
    Shell shell;
    // The root is the scratch folder, so the part of a source path below it is repeated in the
    // storage folder: src/Trip/day1/clip.mov lands at src/Trip/day1/clip.mov there.
    shell.root = {true, shell.dir.path()};
    shell.select({"Trip/day1/clip.mov", "clip.avi"});
    auto run = shell.tools.CompressSelectedMediaFileAction("Low video quality");
    ASSERT_TRUE(run && waitForRun(*run));
    EXPECT_EQ(shell.outputNames(*run), (QStringList{"src/Trip/day1/clip.mov", "src/clip.avi"}));
    const QList<VideoExportRequest> requests = shell.exporter.requests();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[0].preset, ExportPreset::LowQuality);
    EXPECT_EQ(requests[0].fileType, OutputFileType::QuickTimeMovie);
    EXPECT_EQ(requests[1].fileType, OutputFileType::None); // avi: no type set
    EXPECT_EQ(shell.viewer.requests().size(), 2);
}

TEST(VideoToolShell, RemovalAndExtractionUseTheStorageFolderItself)
{
    Shell shell;
    // The same kind of root as for compression, yet the expected names are flat: Trip/clip.mov
    // becomes clip.mov. Without the root set, the test could not tell the two behaviours apart.
    shell.root = {true, shell.dir.path()};
    shell.select({"Trip/clip.mov", "Trip/other.mp4"});
    auto removal = shell.tools.removeSoundFromMediaFileFormatAction();
    ASSERT_TRUE(removal && waitForRun(*removal));
    EXPECT_EQ(shell.outputNames(*removal), (QStringList{"clip.mov", "other.mp4"}));
    for (const VideoExportRequest &r : shell.exporter.requests()) {
        EXPECT_TRUE(r.dropAudio);
        EXPECT_EQ(r.preset, ExportPreset::HighestQuality);
        // Holds for other.mp4 too: its name keeps the mp4 extension while the requested type is
        // QuickTime.
        EXPECT_EQ(r.fileType, OutputFileType::QuickTimeMovie);
    }
    EXPECT_EQ(shell.viewer.requests().size(), 1);

    // Forgets the reveal of the removal run, so that the extraction's viewer requests can be
    // compared as a whole list.
    shell.viewer.clear();
    auto extraction = shell.tools.ExtractSelectedMediaFileAction();
    ASSERT_TRUE(extraction && waitForRun(*extraction));
    EXPECT_EQ(shell.outputNames(*extraction), (QStringList{"clip.m4a", "other.m4a"}));
    EXPECT_EQ(shell.exporter.requests().last().preset, ExportPreset::AppleM4A);
    // The storage folder is opened once, when the first export starts.
    EXPECT_EQ(shell.viewer.requests(), QStringList{"open: " + shell.storage});
}

TEST(VideoToolShell, SpeedAndSlowDownScaleTheDurationAndSkipAudioFiles)
{
    Shell shell;
    shell.select({"voice.m4a", "a.mov"});
    auto run = shell.tools.SpeedSelectedMediaFileFormatAction("2X");
    ASSERT_TRUE(run && waitForRun(*run));
    ASSERT_EQ(shell.exporter.requests().size(), 1); // the audio file is skipped
    // The scale multiplies the duration: at 2X a clip of 3.5 s lasts 3.5 * 0.5 = 1.75 s.
    EXPECT_EQ(shell.exporter.requests()[0].timeScale, 0.5);
    EXPECT_EQ(shell.exporter.requests()[0].preset, ExportPreset::HighestQuality);
    EXPECT_EQ(shell.viewer.requests(), QStringList{"reveal: " + shell.storage + "/a.mov"});

    auto slow = shell.tools.SlowDownVideoMediaFileFormatAction("0.2X");
    ASSERT_TRUE(slow && waitForRun(*slow));
    ASSERT_EQ(shell.exporter.requests().size(), 2);
    const VideoExportRequest r = shell.exporter.requests()[1];
    // The divisor is the float nearest to 0.2 widened to double, so the scale is about 4.99999993
    // and not 5. The comparison is exact, and computing with a double 0.2 would fail it.
    EXPECT_EQ(r.timeScale, 1.0 / 0.20000000298023224);
    EXPECT_EQ(r.preset, ExportPreset::Passthrough);
    EXPECT_EQ(r.fileType, OutputFileType::QuickTimeMovie);

    // 3X leaves the duration as it is: the file is still exported, with a scale of 1.
    auto other = shell.tools.SpeedSelectedMediaFileFormatAction("3X");
    ASSERT_TRUE(other && waitForRun(*other));
    EXPECT_EQ(shell.exporter.requests().last().timeScale, 1.0);
}

TEST(VideoToolShell, GifTakesOneFramePerSecondAndLoopsForever)
{
    Shell shell;
    shell.select({"song.mp3", "a.mov", "b.mp4"});
    auto run = shell.tools.ConvertSelectedMediaFileToGIFAction();
    ASSERT_TRUE(run && waitForRun(*run));
    EXPECT_EQ(shell.outputNames(*run), (QStringList{"a.gif", "b.gif"}));
    EXPECT_EQ(shell.gif.frameCounts, (QList<int>{4, 4})); // 3.5 s: 0, 1, 2, 3
    // A loop count of 0 makes a GIF repeat without end.
    EXPECT_EQ(shell.gif.loops, (QList<int>{0, 0}));
    EXPECT_EQ(shell.viewer.requests(), QStringList{"reveal: " + shell.storage + "/a.gif"});
}

TEST(VideoToolShell, FramesAreRealJpegsNamedByTime)
{
    Shell shell(false, 2, 25.0);
    shell.select({"B.mov"});
    auto run = shell.tools.ExtractImagesSelectedMediaFileAction("1 picture every 10 seconds");
    ASSERT_TRUE(run && waitForRun(*run));
    // Times start at 0 and stay inside the 25 s clip: 0, 10 and 20 are taken, 30 is past the end.
    EXPECT_EQ(shell.outputNames(*run), (QStringList{"B_0.jpg", "B_10.jpg", "B_20.jpg"}));
    QFile jpeg(shell.storage + "/B_10.jpg");
    ASSERT_TRUE(jpeg.open(QIODevice::ReadOnly));
    // A JPEG file begins with the bytes FF D8 FF, so this tells real image data from a
    // placeholder.
    EXPECT_TRUE(jpeg.read(3) == QByteArray("\xFF\xD8\xFF", 3));
    EXPECT_EQ(shell.viewer.requests(), QStringList{"reveal: " + shell.storage + "/B_0.jpg"});

    auto fifths = shell.tools.ExtractImagesSelectedMediaFileAction("5 pics per second");
    ASSERT_TRUE(fifths && waitForRun(*fifths));
    // 25 s at 5 pictures a second make 125. The last is number 124 counted from 0, at 124 / 5 =
    // 24.8 s, and is named with seconds and milliseconds: B_24_800.
    EXPECT_EQ(fifths->outputs().size(), 125);
    EXPECT_TRUE(QFile::exists(shell.storage + "/B_24_800.jpg"));
}

TEST(VideoToolShell, ExportsRunOnABoundedPool)
{
    Shell shell(true, 2);
    QStringList names;
    for (int i = 0; i < 20; ++i)
        names << QStringLiteral("v%1.mp4").arg(i);
    shell.select(names);
    auto run = shell.tools.CompressSelectedMediaFileAction("Medium video quality");
    // The exporter is passed along because in manual mode the pending jobs need completing while
    // the run is awaited. Jobs stay pending until then, so maxPending shows how many the pool lets
    // overlap.
    ASSERT_TRUE(run && waitForRun(*run, &shell.exporter));
    EXPECT_EQ(shell.exporter.requests().size(), 20);
    EXPECT_LE(shell.exporter.maxPending(), 2);
    EXPECT_EQ(run->outputs().size(), 20);
    EXPECT_DOUBLE_EQ(run->progress(), 1.0);
}

TEST(VideoToolShell, CancelStopsNewExportsAndCancelsRunningOnes)
{
    Shell shell(true, 2);
    shell.select({"a.mp4", "b.mp4", "c.mp4", "d.mp4"});
    auto run = shell.tools.ConvertSelectedMediaFileFormatAction("Convert to MP4");
    ASSERT_TRUE(run);
    QElapsedTimer timer;
    timer.start();
    // Both places of the pool must be taken before the cancel, so that two jobs are running and
    // two have not been started.
    while (shell.exporter.pendingCount() < 2 && timer.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    ASSERT_EQ(shell.exporter.pendingCount(), 2);
    run->cancel();
    // A job whose start() was still returning is cancelled by its worker right after.
    const auto allCancelled = [&] {
        for (const auto &job : shell.exporter.pendingJobs())
            if (!job->cancelled)
                return false;
        return true;
    };
    timer.restart();
    while (!allCancelled() && timer.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_TRUE(allCancelled());
    ASSERT_TRUE(waitForRun(*run, &shell.exporter));
    // Still two requests: c.mp4 and d.mp4 never reached the exporter.
    EXPECT_EQ(shell.exporter.requests().size(), 2);
    EXPECT_TRUE(run->outputs().isEmpty());
    EXPECT_TRUE(shell.viewer.requests().isEmpty());
}

TEST(VideoToolShell, ASourceAtTheOutputPathIsNotDeletedBeforeTheExport)
{
    Shell shell(true);
    // The source lies in the storage folder under the very name its output will get. Clearing the
    // output path before the export would destroy the only copy.
    const QString source = shell.storage + "/clip.mov";
    QFile f(source);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("source");
    f.close();
    const QString earlier = shell.storage + "/other.mov";
    QFile g(earlier);
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    g.close();
    // Added directly, since Shell::select would place both paths below src/.
    shell.selection << record(source) << record(shell.dir.filePath("src/other.mov"));
    auto run = shell.tools.CompressSelectedMediaFileAction("High video quality");
    ASSERT_TRUE(run);
    QElapsedTimer timer;
    timer.start();
    // With both exports held pending, the files are looked at after the exports have started and
    // before either has delivered its output.
    while (shell.exporter.pendingCount() < 2 && timer.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_TRUE(QFile::exists(source));   // still there for the export to read
    EXPECT_TRUE(QFile::exists(earlier));  // an earlier output stays until the new one is complete
    ASSERT_TRUE(waitForRun(*run, &shell.exporter));
}

// What an export could not carry stays with its output: the run lists each
// note with its source and output, in the order the outputs were written.
TEST(VideoToolShell, NotesOfAnExportAreKeptForItsOutput)
{
    Shell shell;
    shell.exporter.setNotes({QStringLiteral("the XMP packet was left out"), QStringLiteral("the cover was left out")});
    shell.select({"a.mp4"});
    auto run = shell.tools.ConvertSelectedMediaFileFormatAction("Convert to MOV");
    ASSERT_TRUE(run);
    ASSERT_TRUE(waitForRun(*run));
    ASSERT_EQ(shell.outputNames(*run), QStringList{"a.mov"});
    const QList<writers::WriteFailure> notes = run->notes();
    ASSERT_EQ(notes.size(), 2);
    // Both notes come from one export, so they share source and output and differ only in the
    // reason, kept in the order the exporter gave them.
    for (const writers::WriteFailure &n : notes) {
        EXPECT_EQ(n.source, shell.dir.filePath("src/a.mp4"));
        EXPECT_EQ(n.output, run->outputs().first());
    }
    EXPECT_EQ(notes[0].reason, QStringLiteral("the XMP packet was left out"));
    EXPECT_EQ(notes[1].reason, QStringLiteral("the cover was left out"));
}
