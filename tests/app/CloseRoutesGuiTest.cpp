// The window keeps the pane's edits until the user decides: a click on
// another row asks "Save changes?", and every way of closing the window asks
// while edits are unsaved or a run is writing files.
#ifdef TAGMOOR_TEST_GUI
#include "CommandFixture.h"
#include "VideoPaneField.h"

#include "gui/MainWindow.h"
#include "gui/MediaView.h"
#include "gui/PRClosedButton.h"
#include "gui/PRDragTableView.h"
#include "gui/PaneForm.h"
#include "gui/QMHeaderView.h"
#include "gui/VideoPaneView.h"

#include <QAbstractButton>
#include <QFile>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QAction>
#include <QTest>

using namespace tagmoor;

namespace {

constexpr int kSave = 0, kDiscard = 1, kCancel = 2;

class CloseRoutesGuiTest : public CommandFixture
{
protected:
    void SetUp() override
    {
        CommandFixture::SetUp();
        second = in() + QStringLiteral("/second.mov");
        ASSERT_TRUE(QFile::copy(clip, second));
    }

    // Selects clip's row and types a title, as the user does.
    static QLineEdit *typeTitle(gui::MainWindow &window, AppDelegate &app, const QString &path, const QString &text)
    {
        window.media()->table()->selectRow(rowOf(app, path));
        QLineEdit *title = testsupport::videoPaneField(window, QStringLiteral("Title"));
        if (title) {
            title->selectAll();
            QTest::keyClicks(title, text);
        }
        return title;
    }

    QString second;
};

TEST_F(CloseRoutesGuiTest, ClickingAnotherRowAsksAndTheAnswerIsFollowed)
{
    std::unique_ptr<AppDelegate> app = launch();
    importAll(*app, {clip, second});
    gui::MainWindow window(*app);
    window.show();
    gui::PRDragTableView *table = window.media()->table();
    QLineEdit *title = typeTitle(window, *app, clip, QStringLiteral("Typed"));
    ASSERT_TRUE(title);
    EXPECT_TRUE(window.media()->editMarker()->isVisibleTo(&window));
    const int start = rowOf(*app, clip), other = rowOf(*app, second);

    // Cancel: the edited row stays selected, the typed text in its field.
    services.alerts.queueAnswer(kCancel);
    table->selectRow(other);
    EXPECT_EQ(askedTitles(), QStringList{"Save changes?"});
    EXPECT_EQ(table->selectedRows(), QList<int>{start});
    EXPECT_EQ(title->text(), QStringLiteral("Typed"));
    EXPECT_TRUE(window.media()->editMarker()->isVisibleTo(&window));

    // Discard: the other row is shown and nothing is written.
    services.alerts.queueAnswer(kDiscard);
    table->selectRow(other);
    EXPECT_EQ(table->selectedRows(), QList<int>{other});
    EXPECT_EQ(title->text(), QString());
    EXPECT_FALSE(window.media()->editMarker()->isVisibleTo(&window));
    app->waitForWrites();
    EXPECT_FALSE(QFile::exists(storage() + QStringLiteral("/clip.mov")));

    // Save: the edit lands in a copy of the row it was typed on.
    typeTitle(window, *app, clip, QStringLiteral("Kept"));
    EXPECT_EQ(services.alerts.alerts().size(), 2) << "moving back to a clean pane asks nothing";
    services.alerts.queueAnswer(kSave);
    table->selectRow(other);
    EXPECT_EQ(table->selectedRows(), QList<int>{other});
    app->waitForWrites();
    EXPECT_EQ(testsupport::exiftool(storage() + QStringLiteral("/clip.mov"))
                  .value(QStringLiteral("ItemList:Title")).toString(), QStringLiteral("Kept"));
    EXPECT_FALSE(QFile::exists(storage() + QStringLiteral("/second.mov")));
}

TEST_F(CloseRoutesGuiTest, EveryCloseRouteAsksWhileEditsAreUnsavedOrARunWrites)
{
    struct Route {
        const char *name;
        bool asksExit; // the close button and the quit key ask "Are you sure you want to Exit ?" first
        void (*close)(gui::MainWindow &);
    };
    const Route routes[] = {
        {"close button", true, [](gui::MainWindow &w) { w.header()->closeButton()->click(); }},
        {"quit key", true, [](gui::MainWindow &w) {
             QAction *quit = nullptr;
             for (QAction *action : w.findChildren<QAction *>())
                 if (action->shortcut() == QKeySequence(QStringLiteral("Ctrl+Q")))
                     quit = action;
             ASSERT_TRUE(quit);
             quit->trigger();
         }},
        {"window manager", false, [](gui::MainWindow &w) { w.close(); }},
    };
    for (const Route &route : routes) {
        SCOPED_TRACE(route.name);
        std::unique_ptr<AppDelegate> app = launch();
        importAll(*app, {clip, second});
        {
            gui::MainWindow window(*app);
            window.show();
            ASSERT_TRUE(typeTitle(window, *app, clip, QStringLiteral("Typed")));
            const auto answer = [&](int button) {
                if (route.asksExit)
                    services.alerts.queueAnswer(0); // " Exit "
                services.alerts.queueAnswer(button);
            };

            // Unsaved edits, Cancel: the window stays.
            answer(kCancel);
            route.close(window);
            EXPECT_TRUE(askedTitles().contains(QStringLiteral("Save changes?")));
            EXPECT_TRUE(window.isVisible());
            EXPECT_EQ(services.quitCount, 0);

            // The edits discarded, a run writing, Cancel: the window stays and the run goes on.
            auto run = app->CompressSelectedMediaFileAction({rowOf(*app, second)}, QStringLiteral("Low video quality"));
            ASSERT_TRUE(run);
            services.alerts = RecordingAlerts();
            answer(kDiscard);
            services.alerts.queueAnswer(1); // "Cancel"
            route.close(window);
            EXPECT_EQ(askedTitles().last(), QStringLiteral("Files are still being written."));
            EXPECT_TRUE(window.isVisible());
            EXPECT_FALSE(run->isCancelled());
            EXPECT_EQ(services.quitCount, 0);

            // Stop and Quit: the run is stopped and has ended when the program quits.
            services.alerts = RecordingAlerts();
            if (route.asksExit)
                services.alerts.queueAnswer(0);
            services.alerts.queueAnswer(0); // "Stop and Quit"
            route.close(window);
            EXPECT_EQ(askedTitles().last(), QStringLiteral("Files are still being written."));
            EXPECT_EQ(services.quitCount, 1);
            EXPECT_TRUE(run->isCancelled());
            EXPECT_FALSE(app->isWriting());
        }
        app.reset();
        services.alerts = RecordingAlerts();
        services.quitCount = 0;
    }
}

} // namespace
#endif
