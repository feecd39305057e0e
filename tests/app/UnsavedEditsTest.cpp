// Edits in the detail pane are kept until the user decides: a selection
// change, a removal and every way of quitting ask "Save changes?" while the
// pane holds unsaved edits, and quitting stops the runs still writing files.
#include "CommandFixture.h"

#include <QDir>
#include <QFile>

using namespace tagmoor;

namespace {

constexpr int kSave = 0, kDiscard = 1, kCancel = 2;

class UnsavedEditsTest : public CommandFixture
{
protected:
    // Two clips listed, the first shown with its title edited.
    std::unique_ptr<AppDelegate> launchWithEdit()
    {
        second = in() + QStringLiteral("/second.mov");
        EXPECT_TRUE(QFile::copy(clip, second));
        std::unique_ptr<AppDelegate> app = launch();
        importAll(*app, {clip, second});
        EXPECT_TRUE(app->mediaSelectionDidChange({rowOf(*app, clip)}, rowOf(*app, clip)));
        edit(*app, QStringLiteral("Edited"));
        return app;
    }
    static void edit(AppDelegate &app, const QString &title)
    {
        app.editState().basicInfoChange = true;
        app.media().videoPane().title = title;
    }
    // Every file the storage folder holds, hidden ones included.
    QStringList storedFiles() const
    {
        return QDir(storage()).entryList(QDir::Files | QDir::Hidden);
    }

    QString second;
};

TEST_F(UnsavedEditsTest, SelectionChangeAsksAndEachAnswerDoesWhatItSays)
{
    struct Case {
        int answer;
        bool moves;          // the selection change goes ahead
        bool writes;         // clip.mov is written with the edit
        QString paneTitle;   // the title field afterwards
    };
    for (const Case &c : {Case{kSave, true, true, QString()}, Case{kDiscard, true, false, QString()},
                          Case{kCancel, false, false, QStringLiteral("Edited")}}) {
        SCOPED_TRACE(c.answer);
        std::unique_ptr<AppDelegate> app = launchWithEdit();
        EXPECT_TRUE(app->hasUnsavedEdits());
        services.alerts.queueAnswer(c.answer);
        const int target = rowOf(*app, second);
        EXPECT_EQ(app->mediaSelectionDidChange({target}, target), c.moves);
        ASSERT_EQ(services.alerts.alerts().size(), 1);
        const AlertRequest &asked = services.alerts.alerts().first();
        EXPECT_EQ(asked.title, QStringLiteral("Save changes?"));
        EXPECT_EQ(asked.buttons, (QStringList{"Save", "Discard", "Cancel"}));
        EXPECT_TRUE(asked.informativeText.contains(QStringLiteral("clip.mov")));
        EXPECT_EQ(app->hasUnsavedEdits(), !c.moves);
        EXPECT_EQ(app->media().videoPane().title, c.paneTitle);
        EXPECT_EQ(app->editedRows(), (QList<int>{c.moves ? target : rowOf(*app, clip)}));
        app->waitForWrites();
        const QString output = storage() + QStringLiteral("/clip.mov");
        ASSERT_EQ(QFile::exists(output), c.writes);
        if (c.writes) {
            EXPECT_EQ(testsupport::exiftool(output).value(QStringLiteral("ItemList:Title")).toString(),
                      QStringLiteral("Edited"));
        }
        EXPECT_FALSE(QFile::exists(storage() + QStringLiteral("/second.mov")));
        app.reset();
        services.alerts = RecordingAlerts();
        QDir(storage()).removeRecursively();
        QFile::remove(second);
    }
}

TEST_F(UnsavedEditsTest, NothingToSaveAsksNothing)
{
    std::unique_ptr<AppDelegate> app = launchWithEdit();
    const int target = rowOf(*app, second), start = rowOf(*app, clip);
    // Typed, then typed back: the pane shows what it was filled with.
    edit(*app, QString(QLatin1String("")));
    EXPECT_FALSE(app->hasUnsavedEdits());
    EXPECT_TRUE(app->mediaSelectionDidChange({target}, target));
    EXPECT_TRUE(services.alerts.alerts().isEmpty());

    // An emptied selection keeps the pane and its edits without asking; the
    // edits still belong to the rows they were made on.
    edit(*app, QStringLiteral("Kept"));
    EXPECT_TRUE(app->mediaSelectionDidChange({}, -1));
    EXPECT_TRUE(services.alerts.alerts().isEmpty());
    EXPECT_TRUE(app->hasUnsavedEdits());
    EXPECT_EQ(app->editedRows(), QList<int>{target});
    services.alerts.queueAnswer(kSave);
    EXPECT_TRUE(app->mediaSelectionDidChange({start}, start));
    app->waitForWrites();
    EXPECT_EQ(testsupport::exiftool(storage() + QStringLiteral("/second.mov"))
                  .value(QStringLiteral("ItemList:Title")).toString(), QStringLiteral("Kept"));

    // The save button's save makes the pane clean.
    edit(*app, QStringLiteral("Saved"));
    app->SaveMeidaFileChangesAction({start});
    app->waitForWrites();
    EXPECT_FALSE(app->hasUnsavedEdits());
    EXPECT_TRUE(app->mediaSelectionDidChange({target}, target));
    EXPECT_EQ(services.alerts.alerts().size(), 1);
}

TEST_F(UnsavedEditsTest, RemovingRowsAsksFirst)
{
    std::unique_ptr<AppDelegate> app = launchWithEdit();
    const int start = rowOf(*app, clip);
    services.alerts.queueAnswer(kCancel);
    app->RemoveMediaFileAction({start});
    EXPECT_EQ(app->media().model().rowCount(), 2);
    EXPECT_TRUE(app->hasUnsavedEdits());

    services.alerts.queueAnswer(kDiscard);
    app->RemoveMediaFileAction({start});
    EXPECT_EQ(app->media().model().rowCount(), 1);
    EXPECT_FALSE(app->hasUnsavedEdits());
    EXPECT_EQ(askedTitles(), (QStringList{"Save changes?", "Save changes?"}));
    EXPECT_TRUE(app->editedRows().isEmpty());
}

TEST_F(UnsavedEditsTest, EveryWayOfQuittingSettlesUnsavedEdits)
{
    // The close button and the quit key ask the exit question first, as before.
    struct Route {
        const char *name;
        bool asksExit;
        bool (*close)(AppDelegate &);
    };
    const Route routes[] = {
        {"close button", true, [](AppDelegate &a) {
             a.notifications().post({notification::closeButtonMouseDown, QStringLiteral("closeButton"), {}});
             return a.isQuitting();
         }},
        {"quit command", true, [](AppDelegate &a) { a.CloseTheMainWindow(); return a.isQuitting(); }},
        {"window manager", false, [](AppDelegate &a) { return a.windowShouldClose(); }},
    };
    for (const Route &route : routes) {
        SCOPED_TRACE(route.name);
        std::unique_ptr<AppDelegate> app = launchWithEdit();
        const QStringList asked = route.asksExit ? QStringList{"Are you sure you want to Exit ?", "Save changes?"}
                                                 : QStringList{"Save changes?"};
        if (route.asksExit)
            services.alerts.queueAnswer(0);
        services.alerts.queueAnswer(kCancel);
        EXPECT_FALSE(route.close(*app));
        EXPECT_EQ(services.quitCount, 0);
        EXPECT_EQ(askedTitles(), asked);
        EXPECT_TRUE(app->hasUnsavedEdits());

        // Save: the program quits once the save has been written.
        if (route.asksExit)
            services.alerts.queueAnswer(0);
        services.alerts.queueAnswer(kSave);
        EXPECT_TRUE(route.close(*app));
        EXPECT_EQ(services.quitCount, 1);
        EXPECT_EQ(testsupport::exiftool(storage() + QStringLiteral("/clip.mov"))
                      .value(QStringLiteral("ItemList:Title")).toString(), QStringLiteral("Edited"));
        app.reset();
        services.alerts = RecordingAlerts();
        services.quitCount = 0;
        QDir(storage()).removeRecursively();
        QFile::remove(second);
    }
}

TEST_F(UnsavedEditsTest, QuittingWhileARunWritesAsksThenStopsIt)
{
    std::unique_ptr<AppDelegate> app = launch();
    const QList<int> rows = importAll(*app, {clip});
    // The run cannot end before the event loop is served: it is writing now.
    auto run = app->CompressSelectedMediaFileAction(rows, QStringLiteral("High video quality"));
    ASSERT_TRUE(run);
    EXPECT_TRUE(app->isWriting());
    services.alerts.queueAnswer(1); // "Cancel"
    EXPECT_FALSE(app->windowShouldClose());
    ASSERT_EQ(services.alerts.alerts().size(), 1);
    EXPECT_EQ(services.alerts.alerts().first().title, QStringLiteral("Files are still being written."));
    EXPECT_EQ(services.alerts.alerts().first().buttons, (QStringList{"Stop and Quit", "Cancel"}));
    EXPECT_FALSE(run->isCancelled());
    EXPECT_EQ(services.quitCount, 0);

    services.alerts.queueAnswer(0); // "Stop and Quit"
    EXPECT_TRUE(app->windowShouldClose());
    EXPECT_EQ(services.quitCount, 1);
    EXPECT_TRUE(run->isCancelled());
    // Ended, and nothing half-written is left behind.
    EXPECT_FALSE(app->isWriting());
    for (const QString &name : storedFiles()) {
        EXPECT_FALSE(name.startsWith(QLatin1Char('.'))) << name.toStdString();
        EXPECT_FALSE(testsupport::ffprobe(storage() + QLatin1Char('/') + name).isEmpty()) << name.toStdString();
    }
    // Quitting is decided: the window's own close goes through without asking again.
    EXPECT_TRUE(app->windowShouldClose());
    EXPECT_EQ(services.alerts.alerts().size(), 2);
}

} // namespace
