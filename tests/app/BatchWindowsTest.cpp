// The rename and date windows: the preview follows what is typed, and the run
// and the undo go through the controller. TAGMOOR_SCREENSHOTS=DIR saves how
// each window looks.
#ifdef TAGMOOR_TEST_GUI
#include "CommandFixture.h"

#include "gui/MultiDateWindow.h"
#include "gui/RenameWindow.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

using namespace tagmoor;

namespace {

// Adds to CommandFixture a state folder of the test's own and static helpers that read a preview
// table, find a button by its label and grab a window. SetUp calls the base first and sets
// XDG_STATE_HOME before a test body launches a controller, so state kept under that variable goes
// below the temporary home.
class BatchWindows : public CommandFixture
{
protected:
    void SetUp() override
    {
        CommandFixture::SetUp();
        qputenv("XDG_STATE_HOME", QFile::encodeName(home.path() + QStringLiteral("/state")));
    }
    // The variable belongs to the whole process: left set, it would point later tests at a
    // temporary folder that is deleted with this fixture.
    void TearDown() override { qunsetenv("XDG_STATE_HOME"); }

    // QTableWidget::item() gives null for a cell that was not filled. Such a cell is read as an
    // empty string, so the list keeps one entry per row and stays comparable by position.
    static QStringList column(const QTableWidget *table, int c)
    {
        QStringList texts;
        for (int r = 0; r < table->rowCount(); ++r)
            texts << (table->item(r, c) ? table->item(r, c)->text() : QString());
        return texts;
    }
    // Does nothing while the variable is unset, as in a plain test run. Saving does not create
    // folders, so the one named must exist.
    static void keepScreenshot(QWidget &window, const QString &name)
    {
        const QString dir = qEnvironmentVariable("TAGMOOR_SCREENSHOTS");
        if (!dir.isEmpty())
            window.grab().save(dir + u'/' + name);
    }
    // Compares the whole label, including an ampersand that marks a shortcut key, and returns null
    // when no button of that type matches.
    template <class Button>
    static Button *buttonNamed(QWidget &window, const QString &text)
    {
        for (Button *b : window.findChildren<Button *>())
            if (b->text() == text)
                return b;
        return nullptr;
    }
};

} // namespace

TEST_F(BatchWindows, RenamePreviewRunAndUndo)
{
    const QStringList sources = {testsupport::makeTone(in() + QStringLiteral("/a.mp3"), 0.2),
                                 testsupport::makeTone(in() + QStringLiteral("/b.mp3"), 0.2)};
    auto app = launch();
    const QList<int> rows = importAll(*app, sources);
    app->ShowRenameWindowAction();
    gui::RenameWindow window(*app, rows);
    window.resize(760, 560);
    window.show();
    auto *table = window.findChild<QTableWidget *>();
    ASSERT_TRUE(table);
    // With nothing typed, the new-name column carries the reason a row cannot be renamed.
    EXPECT_EQ(column(table, 1), QStringList({"the name is empty", "the name is empty"}));
    QLineEdit *custom = window.findChildren<QLineEdit *>().value(0);
    // Typing alone refreshes the table. Both rows would become Trip.mp3, so the second gets a
    // number, while the extension of the source is kept.
    custom->setText(QStringLiteral("Trip"));
    EXPECT_EQ(column(table, 0), QStringList({"a.mp3", "b.mp3"}));
    EXPECT_EQ(column(table, 1), QStringList({"Trip.mp3", "Trip 2.mp3"}));
    keepScreenshot(window, QStringLiteral("rename-window.png"));

    buttonNamed<QPushButton>(window, QStringLiteral("Rename"))->click();
    QElapsedTimer timer;
    timer.start();
    // The run needs the event loop to make progress. The 30 second limit keeps a stuck run from
    // hanging the test; the file check after the loop then decides the result.
    while (app->renameRun().running() && timer.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_TRUE(QFileInfo::exists(in() + QStringLiteral("/Trip 2.mp3")));
    buttonNamed<QPushButton>(window, QStringLiteral("Undo Last Rename"))->click();
    // No events are served between the click and this check, so the undo must have put both files
    // back by the time click() returns.
    EXPECT_TRUE(QFileInfo::exists(sources[0]) && QFileInfo::exists(sources[1]));
}

TEST_F(BatchWindows, DatePreviewShowsBeforeAndAfter)
{
    auto app = launch();
    const QList<int> rows = importAll(*app, {clip});
    app->EditvideofileDateInfoAction(rows);
    gui::MultiDateWindow window(*app, rows, false);
    window.resize(760, 520);
    window.show();
    auto *table = window.findChild<QTableWidget *>();
    ASSERT_TRUE(table);
    QLineEdit *set = window.findChildren<QLineEdit *>().value(0);
    // The date is typed with dashes and the preview shows it with colons, so the expected text
    // differs from the input. No write is started here.
    set->setText(QStringLiteral("2019-05-04 12:00:00"));
    EXPECT_EQ(column(table, 0), QStringList({"clip.mov"}));
    EXPECT_EQ(column(table, 2), QStringList({"2019:05:04 12:00:00"}));
    keepScreenshot(window, QStringLiteral("date-window.png"));
}

#endif
