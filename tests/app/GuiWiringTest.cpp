// The window's save button and video tools menu reach the controller's commands.
#ifdef TAGMOOR_TEST_GUI
#include "CommandFixture.h"
#include "support/MenuSearch.h"

#include "gui/CommandActions.h"
#include "gui/MetadataActions.h"
#include "gui/PRButton.h"
#include "gui/VideoProgressBar.h"
#include "gui/VideoToolsBar.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QPushButton>
#include <QThread>
#include <QToolButton>

using namespace tagmoor;

using testsupport::findAction;

namespace {

using GuiWiringTest = CommandFixture;

// Serves the event loop until done() holds; false after the timeout.
template <class Done>
bool serveUntil(Done done, int timeoutMs = 30000)
{
    // The condition is tested before the first wait, so one that already holds returns at once. It
    // is called repeatedly and once more at the end, so it must be free of side effects; that last
    // call also counts a condition that came true in the final pass.
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

} // namespace

TEST_F(GuiWiringTest, SaveButtonWritesThroughTheControllerAndReportsOnTheGuiThread)
{
    std::unique_ptr<AppDelegate> app = launch();
    const QList<int> rows = importAll(*app, {clip});
    // The row is selected first, then the edit is put straight into the controller's state: the
    // changed flag and the new title together stand in for typing in the pane.
    app->tableViewSelectionDidChange(0);
    app->editState().basicInfoChange = true;
    app->media().videoPane().title = QStringLiteral("FromButton");
    const QString output = storage() + QStringLiteral("/clip.mov");
    // There is no main window here to supply a selection, so the provider reports row 0 of a
    // one-row table.
    app->setCommandContextProvider([] {
        CommandContext context;
        context.mediaRows = {0};
        context.mediaRowCount = 1;
        return context;
    });
    {
        // The inner scope destroys this object before the second save, which is what the last part
        // of the test depends on.
        gui::MetadataActions actions(*app);
        QStringList reported;
        QObject::connect(&actions, &gui::MetadataActions::outputWritten, &actions, [&](const QString &path) {
            // Because actions is the context object of the connection, the lambda runs in that
            // object's thread even when the write ends in another one.
            EXPECT_EQ(QThread::currentThread(), actions.thread());
            reported << path;
        });
        actions.saveButton()->click();
        app->waitForWrites();
        // A finished write does not mean a delivered report: the report may still be queued for
        // this thread, so events are served before the list is read.
        ASSERT_TRUE(serveUntil([&] { return !reported.isEmpty(); }));
        EXPECT_EQ(reported, QStringList{output});
        EXPECT_EQ(testsupport::exiftool(output).value(QStringLiteral("ItemList:Title")).toString(),
                  QStringLiteral("FromButton"));
    }
    // The widget is gone: later writes report to nobody.
    app->SaveMeidaFileChangesAction(rows);
    app->waitForWrites();
    // Delivers whatever the second save may have posted, so a callback still tied to the destroyed
    // object would show up here. The controller itself still records both saves, under the same
    // path twice.
    QCoreApplication::processEvents();
    EXPECT_EQ(app->writtenOutputs(), (QStringList{output, output}));
}

TEST_F(GuiWiringTest, VideoToolsMenuStartsTheControllersCommandAndTracksItsRun)
{
    std::unique_ptr<AppDelegate> app = launch();
    importAll(*app, {clip});
    QWidget window;
    gui::VideoToolsBar bar(*app, &window);
    gui::CommandActions actions(*app, [] {
        CommandContext context;
        context.mediaRows = {0};
        context.mediaRowCount = 1;
        return context;
    }, &window);
    // The button pops its menu up through the controller's button table.
    QMenu *shown = nullptr;
    // The handler looks the menu up and keeps it without showing it, so the test can trigger an
    // item directly.
    app->setMenuPopUpHandler([&](const MenuPopUp &popUp) { shown = actions.buttonMenu(popUp.menu); });
    bar.button()->click();
    ASSERT_TRUE(shown);
    QAction *action = findAction(shown, QStringLiteral("Convert to M4V"));
    ASSERT_TRUE(action);
    action->trigger();
    // No events have been served since the trigger, so the run must be tracked before the command
    // returns. The count falls back to 0 once the run is over, and that serves as the signal to
    // check the output.
    EXPECT_EQ(bar.progress()->trackedCount(), 1);
    ASSERT_TRUE(serveUntil([&] { return bar.progress()->trackedCount() == 0; }));
    const QString m4v = storage() + QStringLiteral("/clip.m4v");
    EXPECT_TRUE(services.viewer.requests().contains(QStringLiteral("reveal: ") + m4v));
    EXPECT_FALSE(testsupport::ffprobe(m4v).isEmpty());
}
#endif
