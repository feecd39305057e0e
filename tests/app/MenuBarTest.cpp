// The window's menus and image buttons reach the controller's commands, and
// the drop views filter each dragged URL.
#ifdef TAGMOOR_TEST_GUI
#include "CommandFixture.h"

#include "app/OnlineSettings.h"
#include "gui/CommandActions.h"
#include "gui/Icons.h"
#include "gui/MainWindow.h"
#include "gui/MediaView.h"
#include "gui/MenuBar.h"
#include "gui/PRButton.h"
#include "gui/PRDragImageView.h"
#include "gui/PRDragTableView.h"
#include "gui/PhotoDropArea.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDragEnterEvent>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QSet>
#include <QLineEdit>
#include <QStatusBar>
#include <QTest>

using namespace tagmoor;

namespace {

using MenuBarTest = CommandFixture;

// Every action below menu, submenus included, with the submenus' own actions.
void collect(QMenu *menu, QList<QAction *> &out)
{
    // A submenu's title item is added before the items below it, so callers that want just the
    // runnable ones must skip items that have a menu.
    for (QAction *action : menu->actions()) {
        if (action->isSeparator())
            continue;
        out << action;
        if (action->menu())
            collect(action->menu(), out);
    }
}

QList<QAction *> everyItem(gui::MenuBar &bar)
{
    QList<QAction *> items;
    for (QAction *top : bar.actions())
        if (top->menu())
            collect(top->menu(), items);
    return items;
}

// Sends a drag with these paths over widget, then drops it; whether it was accepted.
bool dragAndDrop(QWidget *widget, const QStringList &paths, bool drop = true)
{
    // The events hold a pointer to this object and not a copy, so it has to outlive both sendEvent
    // calls.
    QMimeData mime;
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls << QUrl::fromLocalFile(path);
    mime.setUrls(urls);
    if (auto *area = qobject_cast<QAbstractScrollArea *>(widget))
        widget = area->viewport(); // item views take drags on their viewport
    const QPoint at = widget->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &enter);
    // A view that refuses the enter gets no drop, as in a real drag. With drop false the answer is
    // the hover result alone and nothing is handed to the view.
    if (!enter.isAccepted() || !drop)
        return enter.isAccepted();
    QDropEvent dropped(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &dropped);
    return dropped.isAccepted();
}

} // namespace

// Checks the menu bar against the command table in three passes: which menus show, where each
// command's item sits, and whether triggering an item runs its command. The expectations come from
// the table, so a new command is covered without a change here.
TEST_F(MenuBarTest, EveryMenuItemReachesItsCommand)
{
    std::unique_ptr<AppDelegate> app = launch();
    // No update request leaves this machine.
    OnlineSettings online;
    // Stored before the last loop, which triggers the items one after another, an update check
    // among them if the table has one.
    online.updateUrl = QStringLiteral("http://127.0.0.1:9/none.plist");
    ASSERT_TRUE(online.store(services.defaults));
    QWidget window;
    gui::CommandActions actions(*app, [] { return CommandContext(); }, &window);
    gui::MenuBar bar(actions, &window);

    // The six menus, in order; a menu without commands yet is hidden.
    QStringList titles;
    for (QAction *top : bar.actions())
        if (top->isVisible())
            titles << top->menu()->objectName();
    QStringList expected;
    // Builds the expected titles in menu order. The break adds a menu once however many commands
    // it holds, and a menu without commands is left out.
    for (const QString &menu : menus::all())
        for (const Command &command : commandTable())
            if (command.menu == menu) {
                expected << menu;
                break;
            }
    EXPECT_EQ(titles, expected);
    EXPECT_TRUE(titles.contains(QStringLiteral("Video Tools")));

    // Each command has exactly one item, in its own menu, with a tooltip.
    for (const Command &command : commandTable()) {
        SCOPED_TRACE(command.id.toStdString());
        QAction *action = actions.action(command.id);
        ASSERT_TRUE(action);
        EXPECT_FALSE(action->toolTip().isEmpty());
        EXPECT_FALSE(action->icon().isNull());
        // Counts over all menus instead of stopping at the first match, so an item placed in two
        // menus gives 2 and fails. A command with an empty menu name must be in none of them,
        // which gives 0.
        int homes = 0;
        for (QAction *top : bar.actions())
            for (QAction *item : top->menu()->actions())
                if (item == action) {
                    ++homes;
                    EXPECT_EQ(top->menu()->objectName(), command.menu);
                }
        EXPECT_EQ(homes, command.menu.isEmpty() ? 0 : 1);
        if (!command.shortcut.isEmpty()) {
            EXPECT_EQ(action->shortcut(), QKeySequence(command.shortcut));
        }
    }

    // Triggering each item (variants too) runs its command with the item's title
    // as the sender. Nothing is selected: commands that need rows are only skipped.
    services.alerts.queueAnswer(1); // Quit: Cancel
    for (QAction *item : everyItem(bar)) {
        // An item with a submenu just opens it; its variants are in the list themselves.
        if (item->menu())
            continue;
        const QString id = gui::CommandActions::commandOf(item);
        SCOPED_TRACE((id + QStringLiteral(" / ") + item->text()).toStdString());
        ASSERT_FALSE(id.isEmpty());
        // Cleared for each item, so a trigger that does nothing cannot pass on the name left by
        // the item before it.
        app->windowState().lastCommand.clear();
        // QAction ignores trigger() while disabled, and with nothing selected items may be
        // disabled. Setting it inside the loop also covers a command that refreshes the states of
        // the others.
        item->setEnabled(true);
        item->trigger();
        EXPECT_EQ(app->windowState().lastCommand, id);
    }
    // The quit item was among those triggered; the answer queued before the loop is what cancelled
    // it.
    EXPECT_EQ(services.quitCount, 0);
    EXPECT_TRUE(services.viewer.requests().contains(QStringLiteral("url: ") + onlineaddress::guide().toString()));
    EXPECT_TRUE(app->windowState().aboutVisible);
    EXPECT_FALSE(services.alerts.panels().isEmpty()); // the import asked for files
}

// Runs one main window through selection, a button's menu, hover and status messages in turn.
// Later steps build on earlier ones: the export at the end works on the row selected near the
// start.
TEST_F(MenuBarTest, ItemsFollowTheSelectionAndButtonsPostTheirName)
{
    std::unique_ptr<AppDelegate> app = launch();
    gui::MainWindow window(*app);
    window.show();
    importAll(*app, {clip});
    gui::CommandActions &actions = *window.commands();
    QAction *save = actions.action(QStringLiteral("SaveMeidaFileChangesAction"));
    QAction *selectAll = actions.action(QStringLiteral("selectAll"));
    // Brings the items up to date with the imported but unselected row. After the select-all there
    // is no such call, so the selection change itself has to enable the save item.
    actions.updateEnabled();
    EXPECT_FALSE(save->isEnabled());
    EXPECT_TRUE(selectAll->isEnabled());
    selectAll->trigger(); // the window's part selects every row
    EXPECT_EQ(window.media()->table()->selectedRows(), QList<int>{0});
    EXPECT_TRUE(save->isEnabled());

    // A press on an image button posts its name; the dispatcher pops its menu under it.
    auto *export_ = window.findChild<gui::PRButton *>(QStringLiteral("extractMetaBtn"));
    ASSERT_TRUE(export_);
    export_->click();
    EXPECT_EQ(app->windowState().lastMenuPopUp.menu, QStringLiteral("extractMetaMenu"));
    QMenu *popped = actions.buttonMenu(QStringLiteral("extractMetaMenu"));
    ASSERT_TRUE(popped);
    EXPECT_TRUE(popped->isVisible());
    // At the button's left edge (below it, or above where the screen ends).
    EXPECT_EQ(popped->x(), export_->mapToGlobal(QPoint(0, 0)).x());
    EXPECT_TRUE(popped->actions().contains(actions.action(QStringLiteral("ExportSelectedItemAllmetadataAction"))));
    // An open popup takes mouse and keyboard input in Qt, so it is closed before the hover events
    // are sent.
    popped->hide();

    // Hover shows the lit look; leaving restores it.
    auto *saveButton = window.findChild<gui::PRButton *>(QStringLiteral("SaveMediaChangesBtn"));
    ASSERT_TRUE(saveButton);
    // The event is sent to the button directly, so the result does not depend on where the real
    // pointer is.
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(saveButton, &enter);
    EXPECT_EQ(saveButton->property("picture").toString(), QStringLiteral("savechangedown.png"));
    EXPECT_TRUE(saveButton->property("lit").toBool());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(saveButton, &leave);
    EXPECT_FALSE(saveButton->property("lit").toBool());

    // A failed command is shown as a failure in the status bar, and stays.
    app->runCommand(QStringLiteral("ConvertSelectedMediaFileFormatAction"), [] {
        // The lambda is called on the spot to fill a context. Row 3 does not exist in a table of
        // one row, so the conversion has nothing to work on and fails.
        CommandContext c;
        c.mediaRows = {3};
        c.senderTitle = QStringLiteral("Convert to MP4");
        return c;
    }());
    EXPECT_TRUE(window.statusBar()->currentMessage().startsWith(QStringLiteral("Failed: No Item has been selected")))
        << window.statusBar()->currentMessage().toStdString();
    EXPECT_TRUE(window.statusBar()->property("failed").toBool());
    // A command that succeeds must both replace the failure text and clear the failed mark, or the
    // bar would keep showing the old error.
    actions.trigger(QStringLiteral("ExportSelectedItemAllmetadataAction"));
    EXPECT_EQ(window.statusBar()->currentMessage(),
              QStringLiteral("Saved to %1/metadata.plist").arg(QDir::toNativeSeparators(storage())));
    EXPECT_FALSE(window.statusBar()->property("failed").toBool());
}

// Sends real key events, in contrast to triggering actions, so focus and shortcut routing are
// tested too. The table takes the keys first, then a text field takes the same ones.
TEST_F(MenuBarTest, KeysReachTheirCommandsAndEveryButtonExplainsItself)
{
    std::unique_ptr<AppDelegate> app = launch();
    gui::MainWindow window(*app);
    window.show();
    QApplication::setActiveWindow(&window);
    // Window shortcuts fire only in the active window; without this wait the key presses below
    // could be lost.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // The same path is given twice on purpose: the list keeps both, which makes select-all visible
    // as rows 0 and 1.
    importAll(*app, {clip, clip});
    gui::PRDragTableView *table = window.media()->table();
    table->setFocus();

    // Ctrl+A selects every row, Delete takes the selection off the list, Ctrl+O asks for files.
    QTest::keyClick(table, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(table->selectedRows(), (QList<int>{0, 1}));
    QTest::keyClick(table, Qt::Key_Delete);
    EXPECT_EQ(app->windowState().lastCommand, QStringLiteral("RemoveMediaFileAction"));
    // The delete must take both selected rows, not just the current one.
    EXPECT_EQ(table->model()->rowCount(), 0);
    QTest::keyClick(table, Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(app->windowState().lastCommand, QStringLiteral("ClickImportPhotosAction"));
    EXPECT_EQ(services.alerts.panels().size(), 1);
    QTest::keyClick(table, Qt::Key_F1);
    EXPECT_EQ(app->windowState().lastCommand, QStringLiteral("CLICkProductGuide"));
    // Queued before the key press because the alert is raised and answered inside keyClick. The
    // quit count further down shows that the answer was followed.
    services.alerts.queueAnswer(1); // Cancel
    QTest::keyClick(table, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(app->windowState().lastCommand, QStringLiteral("CloseTheMainWindow"));
    EXPECT_EQ(services.alerts.alerts().last().title, QStringLiteral("Are you sure you want to Exit ?"));
    EXPECT_EQ(services.quitCount, 0);

    // In a text field the editing keys stay the field's own.
    auto *field = window.findChild<QLineEdit *>();
    ASSERT_TRUE(field);
    // The list was emptied by the Delete key above, so a row is imported and selected again before
    // the field is used.
    importAll(*app, {clip});
    table->selectRow(0);
    field->setFocus();
    field->setText(QStringLiteral("abc"));
    // Still holds the quit command from the step before, which would hide whether the field's keys
    // reached a command.
    app->windowState().lastCommand.clear();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Delete);
    // Select-all followed by Delete empties the field. Had the window taken these keys, the text
    // would still be abc and the imported row would be gone.
    EXPECT_TRUE(field->text().isEmpty());
    EXPECT_TRUE(app->windowState().lastCommand.isEmpty());
    EXPECT_EQ(table->model()->rowCount(), 1);

    for (QAbstractButton *button : window.findChildren<QAbstractButton *>()) {
        // Leaves out buttons hidden within the window, and those that sit in a popup menu, which
        // is a window of its own.
        if (!button->isVisibleTo(&window) || qobject_cast<QMenu *>(button->window()))
            continue;
        SCOPED_TRACE((button->objectName() + QLatin1Char('/') + button->text()).toStdString());
        EXPECT_FALSE(button->toolTip().isEmpty());
    }
}

// Tests the table, the image well and the photo area, first by hovering and then by dropping. One
// acceptable URL is enough to accept a drag, and the drop then filters the list, so a mixed drag
// is taken in part.
TEST_F(MenuBarTest, DropViewsTestEachUrl)
{
    const QString dir = in();
    const QString picture = testsupport::makePicture(dir + QStringLiteral("/cover.png"), 40, 30);
    QFile notes(dir + QStringLiteral("/notes.txt"));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.close();
    const QString folder = dir + QStringLiteral("/sub");
    QDir().mkpath(folder);
    // Just a path: no file of this name is created, unlike the other paths used here.
    const QString mp3 = dir + QStringLiteral("/x.mp3");

    std::unique_ptr<AppDelegate> app = launch();
    gui::MainWindow window(*app);
    window.show();
    gui::PRDragTableView *table = window.media()->table();
    gui::PhotoDropArea *photos = window.photoPane();
    gui::PRDragImageView well;

    // Accepted or refused while hovering, by any URL the view can take.
    const struct {
        // The table takes the clip and the folder but no picture, while the well and the photo
        // area refuse a lone folder.
        const char *what;
        QWidget *view;
        QStringList paths;
        bool accepted;
    } drags[] = {
        {"table: note then clip", table, {notes.fileName(), clip}, true},
        {"table: notes and pictures", table, {notes.fileName(), picture}, false},
        {"table: a folder", table, {folder}, true},
        {"well: note then picture", &well, {notes.fileName(), picture}, true},
        {"well: a folder", &well, {folder}, false},
        {"photos: mp3 then picture", photos, {mp3, picture}, true},
        {"photos: mp3", photos, {mp3}, false},
        {"photos: a folder", photos, {folder}, false},
    };
    for (const auto &d : drags) {
        SCOPED_TRACE(d.what);
        // With drop false nothing is imported in this loop, so the row count checked after the
        // table's drop starts from zero.
        EXPECT_EQ(dragAndDrop(d.view, d.paths, false), d.accepted);
    }

    // Drops hand on only what passes, in order.
    ASSERT_TRUE(dragAndDrop(table, {notes.fileName(), clip, picture}));
    EXPECT_EQ(table->geturlArray(), QList<QUrl>{QUrl::fromLocalFile(clip)});
    // The list of accepted URLs is there right after the drop, but the import it starts may not be
    // finished, so the row count has to wait for it.
    app->media().waitForImports();
    EXPECT_EQ(app->media().model().rowCount(), 1);

    ASSERT_TRUE(dragAndDrop(&well, {notes.fileName(), picture}));
    EXPECT_EQ(well.geturlArray(), QList<QUrl>{QUrl::fromLocalFile(picture)});

    // Taken just before the drop, so the check measures what this drop adds. Of four paths the mp3
    // and the folder are dropped: picture and clip remain, giving before + 2.
    const size_t before = app->localPhotoItemArray().size();
    ASSERT_TRUE(dragAndDrop(photos, {mp3, picture, folder, clip}));
    EXPECT_EQ(photos->geturlArray(), (QList<QUrl>{QUrl::fromLocalFile(picture), QUrl::fromLocalFile(clip)}));
    ASSERT_EQ(app->localPhotoItemArray().size(), before + 2);
    // The order of the drop is kept, so the last item is the clip and not the picture.
    EXPECT_EQ(app->localPhotoItemArray().back()->fileType(), QStringLiteral("Movie"));
}

TEST(Icons, BundledDrawingsServeEveryCommandAndStayLight)
{
    for (const Command &command : commandTable()) {
        SCOPED_TRACE(command.icon.toStdString());
        ASSERT_TRUE(gui::hasBundledIcon(command.icon));
        const QIcon icon = gui::bundledIcon(command.icon);
        // Sharp at twice the density, and light enough for the dark window.
        const QImage image = icon.pixmap(QSize(32, 32)).toImage();
        // QIcon does not enlarge a small pixmap to the size asked for, so a drawing without enough
        // detail would come back smaller and fail here.
        ASSERT_EQ(image.size(), QSize(32, 32));
        int drawn = 0, light = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // Pixels that are half transparent or less, such as soft edges, are left out,
                // since their colour says little about how the drawing looks on the window.
                if (c.alpha() > 128) {
                    ++drawn;
                    // The comparison adds 1 or 0. Lightness runs from 0 to 255, so 160 is well
                    // into the bright half.
                    light += c.lightness() > 160;
                }
            }
        // Without this an empty picture would pass the next check with 0 equal to 0.
        EXPECT_GT(drawn, 20);
        // One dark pixel is enough to fail: 200 drawn and 199 light are not equal.
        EXPECT_EQ(light, drawn);
    }
}
#endif
