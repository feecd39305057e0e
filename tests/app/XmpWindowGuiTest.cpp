// The menus reach the field copies and the XMP import window; the window
// previews each sidecar, writes on a worker and ends with a summary.
#ifdef TAGMOOR_TEST_GUI
#include "CommandFixture.h"

#include "gui/MainWindow.h"
#include "gui/MediaView.h"
#include "gui/PRDragTableView.h"
#include "gui/XmpImportWindow.h"

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QTreeWidget>

using namespace tagmoor;

namespace {

using XmpWindowGuiTest = CommandFixture;

// Drives the real main window and the XMP import window against files copied into a temporary
// home. A menu action is found by its exact text and triggered, and its effect is read back from
// the written file. The import then runs from preview to summary while the test serves the event
// loop, since the end of the run is reported through a signal.
QAction *actionTitled(QWidget &window, const QString &text)
{
    for (QAction *action : window.findChildren<QAction *>())
        if (action->text() == text)
            return action;
    return nullptr;
}

TEST_F(XmpWindowGuiTest, MenusReachTheCopiesAndTheWindowImportsWithASummary)
{
    REQUIRE_CORPUS();
    std::unique_ptr<AppDelegate> app = launch();
    importAll(*app, {clip});
    gui::MainWindow window(*app);
    window.show();
    window.media()->table()->selectRow(0);
    QAction *copy = actionTitled(window, QStringLiteral("Copy File Name to Title"));
    ASSERT_TRUE(copy);
    copy->trigger();
    // The file is read right after trigger(), with no wait, so the copy has to be on disk when the
    // action returns.
    EXPECT_EQ(testsupport::exiftool(storage() + QStringLiteral("/clip.mov")).value(QStringLiteral("ItemList:Title")).toString(),
              QStringLiteral("clip"));
    EXPECT_TRUE(actionTitled(window, QStringLiteral("Import XMP Sidecars…")));

    const QString folder = home.path() + QStringLiteral("/sidecars");
    QDir().mkpath(folder);
    // beach.mov and beach.xmp share a base name and form a pair. lonely.xmp has no media file
    // beside it, which gives two entries and later one written and one skipped.
    ASSERT_TRUE(QFile::copy(testsupport::corpus(QStringLiteral("video/with-gps.mov")), folder + "/beach.mov"));
    ASSERT_TRUE(QFile::copy(testsupport::corpus(QStringLiteral("xmp/bridge.xmp")), folder + "/beach.xmp"));
    ASSERT_TRUE(QFile::copy(testsupport::corpus(QStringLiteral("xmp/XMP2.xmp")), folder + "/lonely.xmp"));
    gui::XmpImportWindow xmp(*app, &window);
    xmp.show();
    xmp.preview(folder);
    ASSERT_EQ(xmp.entries()->topLevelItemCount(), 2);
    EXPECT_EQ(xmp.entries()->topLevelItem(0)->text(3), QStringLiteral("will be written"));
    bool finished = false;
    // Connected before the start so that the end of the run cannot be missed.
    QObject::connect(&xmp, &gui::XmpImportWindow::finished, [&] { finished = true; });
    xmp.startImport();
    EXPECT_TRUE(xmp.isRunning());
    QElapsedTimer timer;
    timer.start();
    // Events must be processed here, because a plain sleep would block the window's own thread and
    // finished might not arrive. After 30 seconds the loop gives up and the assertion below fails.
    while (!finished && timer.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_TRUE(finished);
    EXPECT_EQ(xmp.summary()->text(), QStringLiteral("1 written, 1 skipped, 0 failed"));
    EXPECT_EQ(xmp.entries()->topLevelItem(0)->text(3), QStringLiteral("written"));
    EXPECT_TRUE(xmp.entries()->topLevelItem(1)->text(3).startsWith(QStringLiteral("skipped: ")));
    if (const QString shots = qEnvironmentVariable("TAGMOOR_SCREENSHOTS"); !shots.isEmpty()) {
        xmp.grab().save(shots + QStringLiteral("/xmp-window.png"));
        window.grab().save(shots + QStringLiteral("/main-window.png"));
    }
}

} // namespace
#endif
