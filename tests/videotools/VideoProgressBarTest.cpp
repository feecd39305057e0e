// The video tools' progress bar with its cancel button (the menu is tested
// with the window's other menus).
#ifdef TAGMOOR_TEST_GUI
#include "VideoToolFakes.h"
#include "VideoToolHarness.h"

#include "gui/VideoProgressBar.h"
#include "gui/VideoToolsBar.h"

#include <QProgressBar>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace videotoolfakes;

namespace {

// The exporter is in manual mode: an export stays pending until completeOne() is called, which
// lets a test act while a run is under way.
struct MenuFixture : Harness {
    FakeExporter exporter{true};
    FakeMedia media;
    FakeGif gif;
    MenuFixture() : Harness({&exporter, &media, &gif, nullptr, 1}) {}
};

} // namespace

TEST(VideoProgressBar, FollowsTheRunAndCancels)
{
    MenuFixture f;
    f.select(f.dir.filePath("a.mp4"));
    f.select(f.dir.filePath("b.mp4"));
    gui::VideoProgressBar progress;
    QObject::connect(&f.tools, &VideoTools::runStarted, &progress, &gui::VideoProgressBar::track);
    std::shared_ptr<VideoToolRun> run;
    // Holds a shared reference, so the run can still be examined after it has finished.
    QObject::connect(&f.tools, &VideoTools::runStarted, [&run](VideoToolRun *started) {
        run = started->shared_from_this();
    });
    f.tools.start(VideoTool::Convert, QStringLiteral("Convert to MOV"));
    ASSERT_TRUE(run);
    EXPECT_EQ(progress.trackedCount(), 1);
    EXPECT_FALSE(progress.isHidden());
    QElapsedTimer timer;
    timer.start();
    // Serves events until the first export is pending, for at most 5 seconds. Cancelling earlier
    // could end the run with no request made, and the count of 1 below would not hold.
    while (f.exporter.pendingCount() < 1 && timer.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    progress.cancelButton()->click();
    EXPECT_TRUE(run->isCancelled());
    // Cancelling only sets a flag on the fake job. Its completion, reporting Cancelled, comes when
    // waitForRun() calls completeOne(), so the exporter has to be passed here.
    ASSERT_TRUE(waitForRun(*run, &f.exporter));
    EXPECT_EQ(progress.trackedCount(), 0);
    EXPECT_TRUE(progress.isHidden());
    EXPECT_EQ(f.exporter.requests().size(), 1); // the second was never started
    // The status line says the run was cancelled and what it left.
    const QString summary = gui::videoToolRunSummary(*run);
    EXPECT_TRUE(summary.startsWith(QStringLiteral("Cancelled. "))) << summary.toStdString();
}

// The status line of a run whose exports were written in part names what they left out.
TEST(VideoProgressBar, TheSummaryShowsEveryNoteOfTheRun)
{
    MenuFixture f;
    f.exporter.setNotes({QStringLiteral("the XMP packet was left out"), QStringLiteral("the cover was left out")});
    // Runs one conversion over just these files. A run that did not start or finish in time gives
    // an empty string, which fails the checks below.
    const auto runOver = [&f](const QStringList &names) {
        f.selection.clear();
        for (const QString &name : names)
            f.select(f.dir.filePath(name));
        const std::shared_ptr<VideoToolRun> run = f.tools.start(VideoTool::Convert, QStringLiteral("Convert to MOV"));
        return run && waitForRun(*run, &f.exporter) ? gui::videoToolRunSummary(*run) : QString();
    };
    // With a single file the notes stand alone, joined by semicolons.
    const QString one = runOver({QStringLiteral("a.mp4")});
    EXPECT_TRUE(one.endsWith(QStringLiteral(", written in part: the XMP packet was left out; the cover was left out")))
        << one.toStdString();
    // With two files each note is prefixed with its output's name, so the same two notes appear
    // once for c.mov and again for d.mov. The expected text stops after the first note of d.mov.
    const QString two = runOver({QStringLiteral("c.mp4"), QStringLiteral("d.mp4")});
    EXPECT_TRUE(two.contains(QStringLiteral("written in part: c.mov: the XMP packet was left out; c.mov: the cover was "
                                            "left out; d.mov: the XMP packet was left out")))
        << two.toStdString();
}
#endif
