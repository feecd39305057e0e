// The window's save button and video tools menu reach the controller's commands.
#ifdef TAGMOOR_TEST_GUI
#include "CommandFixture.h"
#include "support/MenuSearch.h"
#include "writers/ControllerInputs.h"
#include "writers/PaneEditing.h"

#include "gui/CommandActions.h"
#include "gui/MainWindow.h"
#include "gui/MetadataActions.h"
#include "gui/PRButton.h"
#include "gui/VideoProgressBar.h"
#include "gui/VideoToolsBar.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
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
    // done() is tested before each pass, so a condition that already holds returns without serving
    // an event. Each pass is given at most 5 ms, which keeps the checks of done() and of the
    // timeout frequent.
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // Asked once more, so a condition met during the last pass counts even when the time has run
    // out.
    return done();
}

} // namespace

TEST_F(GuiWiringTest, SaveButtonWritesThroughTheControllerAndReportsOnTheGuiThread)
{
    std::unique_ptr<AppDelegate> app = launch();
    const QList<int> rows = importAll(*app, {clip});
    // The row is selected before the edit, so the title set below belongs to a shown record. The
    // change flag and the text are set together, standing in for a user's typing.
    app->tableViewSelectionDidChange(0);
    app->editState().basicInfoChange = true;
    app->media().videoPane().title = QStringLiteral("FromButton");
    const QString output = storage() + QStringLiteral("/clip.mov");
    // A click carries no rows, so the provider names them: row 0 of the one imported clip.
    app->setCommandContextProvider([] {
        CommandContext context;
        context.mediaRows = {0};
        context.mediaRowCount = 1;
        return context;
    });
    {
        gui::MetadataActions actions(*app);
        QStringList reported;
        // Passing actions as the context ties the handler to its thread and its lifetime: a signal
        // from another thread is queued, and the connection ends with the object. The handler may
        // therefore refer to the locals of this block.
        QObject::connect(&actions, &gui::MetadataActions::outputWritten, &actions, [&](const QString &path) {
            EXPECT_EQ(QThread::currentThread(), actions.thread());
            reported << path;
        });
        actions.saveButton()->click();
        app->waitForWrites();
        // The write may have ended while its report is still queued for this thread, so events are
        // served until the handler has run.
        ASSERT_TRUE(serveUntil([&] { return !reported.isEmpty(); }));
        EXPECT_EQ(reported, QStringList{output});
        EXPECT_EQ(testsupport::exiftool(output).value(QStringLiteral("ItemList:Title")).toString(),
                  QStringLiteral("FromButton"));
    }
    // The widget is gone: later writes report to nobody.
    app->SaveMeidaFileChangesAction(rows);
    app->waitForWrites();
    // Delivers whatever the second save has posted while the test can still notice a call meant
    // for the destroyed widget.
    QCoreApplication::processEvents();
    // Both saves went to the same path, and the list holds one entry per write, so the path
    // appears twice.
    EXPECT_EQ(app->writtenOutputs(), (QStringList{output, output}));
}

// What of an edit a file's format cannot hold reaches the status bar as the
// core words it, with the output; a later write into that output without such
// an edit says nothing of the earlier one; a failure stays shown.
TEST_F(GuiWiringTest, TheStatusBarShowsWhatAWriteLeftOutAndWhatFailed)
{
    const QString tone = testsupport::makeTone(in() + QStringLiteral("/tone.m4a"), 0.3);
    ASSERT_FALSE(tone.isEmpty());
    std::unique_ptr<AppDelegate> app = launch();
    const QList<int> rows = importAll(*app, {tone});
    ASSERT_EQ(rows.size(), 1);
    gui::MainWindow window(*app);
    window.show();
    app->tableViewSelectionDidChange(0);
    // Performs one save as the pane would. The inputs are a local copy of the app's state, so
    // flags and texts must both be put back before the command runs, or it would not see the edit.
    // An empty text clears its field.
    const auto saveEditing = [&](const QList<QPair<writers::AudioField, QString>> &edits) {
        writers::SaveInputs inputs = writers::saveInputsOf(*app);
        for (const auto &[field, text] : edits) {
            writers::beginEditing(inputs, field);
            inputs.audio[field] = text;
        }
        writers::storeFlags(*app, inputs.flags);
        writers::applyTexts(inputs.audio, app->media().audioPane());
        app->runCommand(QStringLiteral("SaveMeidaFileChangesAction"), [] {
            CommandContext c;
            c.mediaRows = {0};
            c.mediaRowCount = 1;
            return c;
        }());
        app->waitForWrites();
    };
    // The status bar shows the path with the platform's own separators, so the expected text has
    // to be built the same way.
    const QString output = QDir::toNativeSeparators(storage() + QStringLiteral("/tone.m4a"));
    // Waits for the whole message, not a part of it, because the text may arrive only once events
    // are served after the write.
    const auto shows = [&](const QString &message) {
        return serveUntil([&] { return window.statusBar()->currentMessage() == message; }, 10000);
    };

    saveEditing({{writers::AudioField::Lyrics, QStringLiteral("Someone")}}); // the lyricist
    EXPECT_TRUE(shows(QStringLiteral("Saved to %1, written in part: M4A files hold no lyricist").arg(output)))
        << window.statusBar()->currentMessage().toStdString();
    // A write that left something out is still a success, so the failed mark must stay off.
    EXPECT_FALSE(window.statusBar()->property("failed").toBool());
    if (const QString screenshot = qEnvironmentVariable("TAGMOOR_SCREENSHOT"); !screenshot.isEmpty())
        window.grab().save(screenshot);

    // The lyricist back as the file has it: only the title is written.
    saveEditing({{writers::AudioField::Lyrics, QString()}, {writers::AudioField::Title, QStringLiteral("Only the title")}});
    // The whole text is compared, so a leftover "written in part" from the first save would make
    // this fail.
    EXPECT_TRUE(shows(QStringLiteral("Saved to %1").arg(output))) << window.statusBar()->currentMessage().toStdString();

    // A file where the storage folder should be: nothing can be written.
    QDir(storage()).removeRecursively();
    // The folder has to be gone first, since a directory cannot be opened as a file. The temporary
    // QFile closes at the end of the statement and leaves an empty file that blocks the path.
    QFile(storage()).open(QIODevice::WriteOnly);
    saveEditing({{writers::AudioField::Title, QStringLiteral("Nowhere")}});
    // Only the start is fixed; the reason that follows is left open.
    EXPECT_TRUE(serveUntil([&] { return window.statusBar()->currentMessage().startsWith(QStringLiteral("Failed: tone.m4a not written: ")); }, 10000))
        << window.statusBar()->currentMessage().toStdString();
    EXPECT_TRUE(window.statusBar()->property("failed").toBool());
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
    // The handler looks the menu up instead of showing it, so the test can trigger an entry
    // itself. shown stays null unless the click gets this far.
    app->setMenuPopUpHandler([&](const MenuPopUp &popUp) { shown = actions.buttonMenu(popUp.menu); });
    bar.button()->click();
    ASSERT_TRUE(shown);
    QAction *action = findAction(shown, QStringLiteral("Convert to M4V"));
    ASSERT_TRUE(action);
    action->trigger();
    // Checked before the test serves any events, so the run must be tracked as soon as the command
    // has started it.
    EXPECT_EQ(bar.progress()->trackedCount(), 1);
    // The count falls back to zero when the run is over; only then are the output and the reveal
    // request looked at.
    ASSERT_TRUE(serveUntil([&] { return bar.progress()->trackedCount() == 0; }));
    const QString m4v = storage() + QStringLiteral("/clip.m4v");
    EXPECT_TRUE(services.viewer.requests().contains(QStringLiteral("reveal: ") + m4v));
    EXPECT_FALSE(testsupport::ffprobe(m4v).isEmpty());
}
#endif
