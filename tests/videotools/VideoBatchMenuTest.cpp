// The video batch menu and the progress bar with its cancel button.
#ifdef TAGMOOR_TEST_GUI
#include "VideoToolFakes.h"
#include "VideoToolHarness.h"
#include "support/MenuSearch.h"

#include "gui/VideoBatchMenu.h"
#include "gui/VideoProgressBar.h"
#include "gui/VideoToolsBar.h"

#include <QProgressBar>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace videotoolfakes;

using testsupport::findAction;

namespace {

struct MenuFixture : Harness {
    FakeExporter exporter{true};
    FakeMedia media;
    FakeGif gif;
    MenuFixture() : Harness({&exporter, &media, &gif, nullptr, 1}) {}
    // The returned function keeps a pointer to this fixture, so the fixture has to outlive the
    // menu. The tests ensure this by declaring it first, since locals are destroyed in reverse
    // order.
    gui::VideoBatchMenu::Trigger trigger()
    {
        return [this](VideoTool tool, const QString &title) { tools.start(tool, title); };
    }
};

} // namespace

TEST(VideoBatchMenu, HoldsEveryToolUnderItsTitles)
{
    MenuFixture f;
    gui::VideoBatchMenu menu(f.trigger());
    for (const char *title : {"Convert to MP4", "Convert to MOV", "Convert to M4V", "High video quality",
                              "Medium video quality", "Low video quality", "0.2X", "2X", "20X",
                              "5 pics per second", "1 picture every 30 seconds"})
        EXPECT_TRUE(findAction(&menu, title)) << title;
    // A command without a selection shows the alert.
    findAction(&menu, "2X")->trigger();
    // The count is asserted before first() is called, which must not be used on an empty list.
    ASSERT_EQ(f.alerts.alerts().size(), 1);
    EXPECT_EQ(f.alerts.alerts().first().title, "No Item has been selected");
}

TEST(VideoBatchMenu, ProgressBarFollowsTheRunAndCancels)
{
    MenuFixture f;
    f.select(f.dir.filePath("a.mp4"));
    f.select(f.dir.filePath("b.mp4"));
    gui::VideoBatchMenu menu(f.trigger());
    gui::VideoProgressBar progress;
    // Both connections must be in place before the menu item is triggered, because the start
    // signal arrives during that call.
    QObject::connect(&f.tools, &VideoTools::runStarted, &progress, &gui::VideoProgressBar::track);
    std::shared_ptr<VideoToolRun> run;
    QObject::connect(&f.tools, &VideoTools::runStarted, [&run](VideoToolRun *started) {
        // The shared pointer keeps the run alive for the checks made after it has ended.
        // shared_from_this() needs a run that is already owned by a shared pointer.
        run = started->shared_from_this();
    });
    findAction(&menu, "Convert to MOV")->trigger();
    ASSERT_TRUE(run);
    EXPECT_EQ(progress.trackedCount(), 1);
    EXPECT_FALSE(progress.isHidden());
    QElapsedTimer timer;
    timer.start();
    // Cancelling should meet an export that is under way, so events are processed until one is
    // pending. The limit of 5 s keeps a missing export from hanging the test.
    while (f.exporter.pendingCount() < 1 && timer.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    progress.cancelButton()->click();
    // The cancelled state is visible right after the click, before the run has ended.
    EXPECT_TRUE(run->isCancelled());
    ASSERT_TRUE(waitForRun(*run, &f.exporter));
    // The bar drops the run and hides itself once the run is over, without a call from the test.
    EXPECT_EQ(progress.trackedCount(), 0);
    EXPECT_TRUE(progress.isHidden());
    EXPECT_EQ(f.exporter.requests().size(), 1); // the second was never started
    // The status line says the run was cancelled and what it left.
    const QString summary = gui::videoToolRunSummary(*run);
    EXPECT_TRUE(summary.startsWith(QStringLiteral("Cancelled. "))) << summary.toStdString();
}
#endif
