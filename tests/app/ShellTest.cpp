// The window shell in the controller: the command table and its runner, the
// image button notifications by sender name, hover pictures, quitting, and
// the drops with their per-URL filters.
#include "CommandFixture.h"

#include "app/ButtonTable.h"
#include "app/Command.h"
#include "app/DropFilter.h"
#include "app/OnlineSettings.h"

#include <QFile>
#include <QSet>

using namespace tagmoor;

namespace {

using ShellTest = CommandFixture;

// Builds the message an image button sends. It carries no URLs and no row selection, so the
// controller can go only by the sender's name.
Notification pressed(const QString &sender)
{
    return {notification::buttonMouseDown, sender, {}};
}

// Makes the URL list that a drag carries in the third field of its notification, keeping the order
// of the paths.
QList<QUrl> urls(const QStringList &paths)
{
    QList<QUrl> list;
    for (const QString &path : paths)
        list << QUrl::fromLocalFile(path);
    return list;
}

// The row count is taken as given and not read from the table, so the caller has to keep it in
// step with the model. rows({}, 1) means that one row exists and none is selected.
CommandContext rows(const QList<int> &selected, int count)
{
    CommandContext context;
    context.mediaRows = selected;
    context.mediaRowCount = count;
    return context;
}

} // namespace

TEST_F(ShellTest, TheCommandTableNamesEachCommandOnceWithItsPlace)
{
    // Commands are looked up by id, so a second entry with the same id could not be told from the
    // first.
    QSet<QString> ids;
    for (const Command &command : commandTable()) {
        SCOPED_TRACE(command.id.toStdString());
        EXPECT_FALSE(ids.contains(command.id)) << "listed twice";
        ids.insert(command.id);
        // A command without a menu bar item is reached by its button only.
        EXPECT_TRUE(command.menu.isEmpty() || menus::all().contains(command.menu)) << command.menu.toStdString();
        EXPECT_FALSE(command.title.isEmpty());
        EXPECT_FALSE(command.tip.isEmpty());
        EXPECT_FALSE(command.icon.isEmpty());
        EXPECT_TRUE(command.run);
    }
    // The usual keys, each on one command.
    const QList<QPair<QString, QString>> keys{
        {"ClickImportPhotosAction", "Ctrl+O"}, {"SaveMeidaFileChangesAction", "Ctrl+S"},
        {"RemoveMediaFileAction", "Delete"},  {"selectAll", "Ctrl+A"},
        {"CloseTheMainWindow", "Ctrl+Q"},     {"CLICkProductGuide", "F1"},
    };
    for (const auto &[id, key] : keys) {
        // findCommand returns a pointer that is null for an unknown id, so the test must stop here
        // before the next line follows it.
        ASSERT_TRUE(findCommand(id)) << id.toStdString();
        EXPECT_EQ(findCommand(id)->shortcut, key);
    }
    // Qt treats a key that belongs to two active shortcuts as ambiguous and triggers neither in
    // the normal way, so a duplicate would disable both commands. Commands without a key are
    // passed over, as several may have none.
    QSet<QString> shortcuts;
    for (const Command &command : commandTable())
        if (!command.shortcut.isEmpty()) {
            EXPECT_FALSE(shortcuts.contains(command.shortcut)) << command.shortcut.toStdString();
            shortcuts.insert(command.shortcut);
        }
}

TEST_F(ShellTest, RunnerReportsDoneSkippedAndFailedNeverFailureAsSuccess)
{
    std::unique_ptr<AppDelegate> app = launch();
    importAll(*app, {clip});
    QList<CommandResult> reported;
    // The handler gathers the results passed to the status display, so they can be compared at the
    // end with what runCommand returned.
    app->setStatusHandler([&](const CommandResult &r) { reported << r; });

    // Unknown commands and unmet needs run nothing.
    EXPECT_EQ(app->runCommand(QStringLiteral("NoSuchCommand"), {}).outcome, CommandResult::Outcome::Failed);
    // A row exists but none is selected. That counts as skipped and not as failed, and the result
    // still has to carry a message that can be shown to the user.
    const CommandResult skipped = app->runCommand(QStringLiteral("SaveMeidaFileChangesAction"), rows({}, 1));
    EXPECT_EQ(skipped.outcome, CommandResult::Outcome::Skipped);
    EXPECT_FALSE(skipped.message.isEmpty());
    EXPECT_TRUE(app->writtenOutputs().isEmpty());

    // A command that ends at a failure alert is a failure, with the alert's text.
    const CommandResult failed =
        app->runCommand(QStringLiteral("ConvertSelectedMediaFileFormatAction"), [] {
            // Row 7 makes the selection look filled, so the command is not skipped up front as the
            // save was. It runs, finds no record and ends at its alert, which the runner must turn
            // into a failure.
            CommandContext c = rows({7}, 1); // a row that does not exist: nothing selected
            c.senderTitle = QStringLiteral("Convert to MP4");
            return c;
        }());
    EXPECT_EQ(failed.outcome, CommandResult::Outcome::Failed);
    EXPECT_TRUE(failed.message.startsWith(QStringLiteral("No Item has been selected"))) << failed.message.toStdString();

    // Writes that land say where.
    const CommandResult exported =
        app->runCommand(QStringLiteral("ExportSelectedItemAllmetadataAction"), rows({}, 1));
    EXPECT_EQ(exported.outcome, CommandResult::Outcome::Done);
    EXPECT_TRUE(exported.message.contains(storage() + QStringLiteral("/metadata.plist")));
    EXPECT_TRUE(QFile::exists(storage() + QStringLiteral("/metadata.plist")));
    // There is no artwork to write, and the result must say skipped. Done would claim a file that
    // does not exist.
    const CommandResult noArtwork = app->runCommand(QStringLiteral("ExportAllArtWokrmetadataAction"), rows({}, 1));
    EXPECT_EQ(noArtwork.outcome, CommandResult::Outcome::Skipped);

    // Removing rows says how many.
    const CommandResult removed = app->runCommand(QStringLiteral("RemoveMediaFileAction"), rows({0}, 1));
    EXPECT_EQ(removed.outcome, CommandResult::Outcome::Done);
    // The model is checked without any wait, so the row has to be gone by the time runCommand
    // returns.
    EXPECT_EQ(app->media().model().rowCount(), 0);

    // Six runs give six reports: the unknown command, the skipped save, the failed conversion, two
    // exports and the removal. Commands that never ran are reported as well, so index 2 is the
    // conversion.
    EXPECT_EQ(reported.size(), 6);
    EXPECT_EQ(reported.at(2), failed);
}

TEST_F(ShellTest, ButtonNotificationsRunTheirCommandsByTheSendersName)
{
    std::unique_ptr<AppDelegate> app = launch();
    importAll(*app, {clip});
    // A press says nothing about rows, so the controller asks this provider for the selection when
    // it runs the command.
    app->setCommandContextProvider([] { return rows({0}, 1); });
    // The row is selected first and edited afterwards, as a user would do it. The test writes to
    // the pane directly, so it also sets the change flag by hand.
    app->tableViewSelectionDidChange(0);
    app->editState().basicInfoChange = true;
    app->media().videoPane().title = QStringLiteral("Pressed");
    QList<MenuPopUp> popUps;
    app->setMenuPopUpHandler([&](const MenuPopUp &p) { popUps << p; });
    // This is a reference to the live state, so the checks below see each change without fetching
    // it again.
    const WindowState &window = app->windowState();

    // Save: the extract button shows its pressed picture during the save and its plain one after.
    ASSERT_TRUE(app->notifications().post(pressed(QStringLiteral("SaveMediaChangesBtn"))));
    // Saving goes on after the post returns. Without this wait, the list of written outputs could
    // still be empty when it is checked.
    app->waitForWrites();
    EXPECT_EQ(window.lastCommand, QStringLiteral("SaveMeidaFileChangesAction"));
    EXPECT_EQ(app->writtenOutputs(), QStringList{storage() + QStringLiteral("/clip.mov")});
    // The picture that changes belongs to the extract button, not to the save button that was
    // pressed, so the lookup uses the other name.
    EXPECT_EQ(window.buttonPictures.value(QStringLiteral("extractMetaBtn")), QStringLiteral("extractmetanom.png"));

    // Menu buttons pop their menu at the button, some 4 points lower, some in another window.
    const struct {
        // Several buttons share a menu but place it differently: removeExifMenu opens 4 points
        // lower from remoMetaDataLocalBtn and 0 points lower from removeExifBtn. The offset
        // therefore belongs to the button and not to the menu.
        const char *button, *menu, *window;
        int drop;
    } menus[] = {
        {"importPhotobtn", "importPhotoMenu", "", 4},      {"remoMetaDataLocalBtn", "removeExifMenu", "", 4},
        {"extractMetaBtn", "extractMetaMenu", "", 4},      {"videoBatchEditBtn", "videoBatchEditMenu", "", 4},
        {"editMetaDataLocalBtn", "editExifMenu", "", 0},   {"importandExportBtn", "importandExportMenu", "", 0},
        {"viewExifBtn", "editExifMenu", "", 0},            {"removeExifBtn", "removeExifMenu", "", 0},
        {"changePhotoDateBtn", "changePhotoDateMenu", "dateWindow", 4},
        {"changeMutiPhotoDateBtn", "changeMutiPhotoDateMenu", "multiDateWindow", 4},
    };
    for (const auto &m : menus) {
        SCOPED_TRACE(m.button);
        // Emptying the list before each press makes a size of 1 mean exactly one menu for this
        // button.
        popUps.clear();
        app->notifications().post(pressed(QString::fromLatin1(m.button)));
        ASSERT_EQ(popUps.size(), 1);
        EXPECT_EQ(popUps.first().menu, QString::fromLatin1(m.menu));
        EXPECT_EQ(popUps.first().button, QString::fromLatin1(m.button));
        EXPECT_EQ(popUps.first().window, QString::fromLatin1(m.window));
        EXPECT_EQ(popUps.first().menuDrop, m.drop);
    }
    // Both pictures are read after all ten presses, so a button keeps the picture its own press
    // gave it while other buttons are used.
    EXPECT_EQ(window.buttonPictures.value(QStringLiteral("viewExifBtn")), QStringLiteral("editphotometa.png"));
    EXPECT_EQ(window.buttonPictures.value(QStringLiteral("changeMutiPhotoDateBtn")), QStringLiteral("savechanges.png"));

    // Camera and local photo buttons swap the pictures of both.
    app->notifications().post(pressed(QStringLiteral("cameraphotoBtn")));
    EXPECT_EQ(window.buttonPictures.value(QStringLiteral("cameraphotoBtn")), QStringLiteral("cameraphotodown.png"));
    EXPECT_EQ(window.buttonPictures.value(QStringLiteral("localphotoBtn")), QStringLiteral("localphotonom.png"));
    app->notifications().post(pressed(QStringLiteral("localphotoBtn")));
    EXPECT_EQ(window.buttonPictures.value(QStringLiteral("cameraphotoBtn")), QStringLiteral("cameraphotonom.png"));
    EXPECT_EQ(window.buttonPictures.value(QStringLiteral("localphotoBtn")), QStringLiteral("localphotodown.png"));

    // Open device enables the device buttons, whether or not a device opened.
    EXPECT_FALSE(window.deletePhotoEnabled);
    app->notifications().post(pressed(QStringLiteral("opendeviceBtn")));
    EXPECT_TRUE(window.deletePhotoEnabled && window.downloadPhotoEnabled && window.viewExifEnabled
                && window.removeExifEnabled);

    // An unknown button does nothing at all.
    const WindowState before = app->windowState();
    popUps.clear();
    app->notifications().post(pressed(QStringLiteral("noSuchBtn")));
    EXPECT_TRUE(popUps.isEmpty());
    EXPECT_EQ(app->windowState().buttonPictures, before.buttonPictures);
    EXPECT_EQ(app->windowState().lastCommand, before.lastCommand);
    // A stray press stays silent, unlike an unknown id given to runCommand, which is reported as a
    // failure.
    EXPECT_TRUE(services.alerts.alerts().isEmpty());
}

TEST_F(ShellTest, HoverPicturesComeAndGo)
{
    std::unique_ptr<AppDelegate> app = launch();
    // The loop runs over the table itself, so a new entry is covered without a change here.
    // Entering comes before leaving, so the second check shows that the hover picture is really
    // replaced.
    for (const HoverPictures &hover : hoverPictures()) {
        SCOPED_TRACE(hover.button.toStdString());
        app->notifications().post({notification::buttonMouseEntered, hover.button, {}});
        EXPECT_EQ(app->windowState().buttonPictures.value(hover.button), hover.entered);
        app->notifications().post({notification::buttonMouseExited, hover.button, {}});
        EXPECT_EQ(app->windowState().buttonPictures.value(hover.button), hover.exited);
    }
    // The loop compares the table only with itself and would accept a wrong picture name. This
    // line pins one entry to a fixed text.
    EXPECT_EQ(findHoverPictures(QStringLiteral("SaveMediaChangesBtn"))->entered, QStringLiteral("savechangedown.png"));
    // Buttons without hover pictures keep what they show.
    app->notifications().post({notification::buttonMouseEntered, QStringLiteral("opendeviceBtn"), {}});
    // contains() is stricter than comparing pictures: the button must get no entry at all, not
    // even an empty one.
    EXPECT_FALSE(app->windowState().buttonPictures.contains(QStringLiteral("opendeviceBtn")));
}

TEST_F(ShellTest, CloseButtonAsksAndOtherClosingQuitsAtOnce)
{
    std::unique_ptr<AppDelegate> app = launch();
    // Answers are positions in the button list, so 1 is the second button, Cancel, and 0 would be
    // Exit.
    services.alerts.queueAnswer(1); // Cancel
    app->notifications().post({notification::closeButtonMouseDown, QStringLiteral("closeButton"), {}});
    ASSERT_EQ(services.alerts.alerts().size(), 1);
    const AlertRequest &asked = services.alerts.alerts().first();
    EXPECT_EQ(asked.title, QStringLiteral("Are you sure you want to Exit ?"));
    EXPECT_EQ(asked.buttons, (QStringList{QStringLiteral(" Exit "), QStringLiteral("Cancel")}));
    EXPECT_TRUE(asked.informativeText.isEmpty());
    EXPECT_EQ(services.quitCount, 0);
    // The title bar must show its plain close picture again after a cancel, or the button would
    // look pressed while the window stays open.
    EXPECT_EQ(app->windowState().closeButtonImage, app->windowState().titleBar.close);

    // The menu's Quit is the same question.
    app->runCommand(QStringLiteral("CloseTheMainWindow"), {});
    EXPECT_EQ(services.alerts.alerts().size(), 2);
    EXPECT_EQ(services.quitCount, 1);
    // This way of closing asks nothing: the alert count stays at 2 while the quit count goes to 2.
    // Quitting is only counted by the services, which is why the test can go on after the first
    // one.
    app->windowShouldClose();
    EXPECT_EQ(services.alerts.alerts().size(), 2);
    EXPECT_EQ(services.quitCount, 2);
}

TEST_F(ShellTest, AboutGuideSupportAndTheCameraIndicator)
{
    std::unique_ptr<AppDelegate> app = launch();
    app->runCommand(QStringLiteral("ClickAbout"), {});
    EXPECT_TRUE(app->windowState().aboutVisible);
    app->runCommand(QStringLiteral("CLICkProductGuide"), {});
    app->runCommand(QStringLiteral("CLICkSupport"), {});
    // The viewer records requests in order, so guide must come before support. The expected text
    // is built from the same address functions, so the test holds when an address changes.
    EXPECT_EQ(services.viewer.requests(), (QStringList{QStringLiteral("url: ") + onlineaddress::guide().toString(),
                                                       QStringLiteral("url: ") + onlineaddress::support().toString()}));
    QList<bool> shown;
    // The handler is set before the progress starts, so it sees both changes. The indicator has to
    // be announced to the handler and kept in the window state as well.
    app->setCameraProgressHandler([&](bool visible) { shown << visible; });
    app->startProgreess();
    EXPECT_TRUE(app->windowState().cameraProgressVisible);
    app->endProgress();
    EXPECT_FALSE(app->windowState().cameraProgressVisible);
    EXPECT_EQ(shown, (QList<bool>{true, false}));
}

TEST_F(ShellTest, DropsAreFilteredUrlByUrl)
{
    const QString dir = in();
    const QString picture = testsupport::makePicture(dir + QStringLiteral("/cover.png"), 40, 30);
    const QString song = testsupport::makeTone(dir + QStringLiteral("/song.m4a"));
    // An empty path means that the sound file could not be made, and the drop checks below would
    // then fail for the wrong reason.
    ASSERT_FALSE(song.isEmpty());
    QFile notes(dir + QStringLiteral("/notes.txt"));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.close();
    const QString folder = dir + QStringLiteral("/sub");
    QDir().mkpath(folder);
    // The list starts with a file that no view accepts and mixes the kinds, so a filter that
    // judged a drop by its first entry would be caught. The last name has its extension in
    // capitals, which must count like small ones.
    const QStringList mixed{notes.fileName(), clip, picture, song, folder, dir + QStringLiteral("/photo.JPG")};

    // Each view takes what it can show, in drop order, whatever comes first.
    EXPECT_EQ(acceptedDropPaths(DropView::MediaTable, mixed), (QStringList{clip, song, folder}));
    EXPECT_EQ(acceptedDropPaths(DropView::ArtworkWell, mixed),
              (QStringList{clip, picture, dir + QStringLiteral("/photo.JPG")}));
    EXPECT_EQ(acceptedDropPaths(DropView::PhotoBrowser, mixed),
              (QStringList{clip, picture, dir + QStringLiteral("/photo.JPG")}));
    EXPECT_TRUE(acceptedDropPaths(DropView::PhotoBrowser, {song, folder, notes.fileName()}).isEmpty());
    // A web address has no local path and is left out, even though its name ends like a video.
    EXPECT_EQ(localPaths({QUrl(QStringLiteral("https://example.com/a.mov")), QUrl::fromLocalFile(clip)}),
              QStringList{clip});

    std::unique_ptr<AppDelegate> app = launch();
    int reloads = 0;
    app->setPhotoBrowserReloadHandler([&] { ++reloads; });

    // The media table: a note first does not stop the video behind it.
    app->notifications().post({notification::dragMedia, QStringLiteral("mediaTable"), urls({notes.fileName(), clip})});
    // Imports finish in the background, so the row count is dependable only after this wait.
    app->media().waitForImports();
    ASSERT_EQ(app->media().model().rowCount(), 1);
    EXPECT_EQ(app->media().model().recordAt(0)->filePath(), clip);

    // The artwork well takes the picture after the note, for the selected row.
    app->setCommandContextProvider([] { return rows({0}, 1); });
    app->tableViewSelectionDidChange(0);
    app->notifications().post(
        {notification::dragImageView, QStringLiteral("videoArtworkWell"), urls({notes.fileName(), picture})});
    // 40 by 30 is the size of the picture made above, so a match shows that this file reached the
    // record.
    EXPECT_EQ(app->media().model().recordAt(0)->fileImage().size(), QSize(40, 30));

    // The photo browser: photos and videos become records; mp3s, folders and notes do not.
    const size_t before = app->localPhotoItemArray().size();
    // The flag is turned off first, so finding it on afterwards shows that the drop switched to
    // local mode.
    app->importState().blocalMode = false;
    app->notifications().post({notification::dragImage, QStringLiteral("photoBrowser"),
                               urls({dir + QStringLiteral("/x.mp3"), picture, folder, clip})});
    // Of the four entries only the picture and the clip are taken, in drop order, so they sit at
    // before and before + 1. The test must stop on a wrong count, as the next lines read both.
    ASSERT_EQ(app->localPhotoItemArray().size(), before + 2);
    const ItemPtr photo = app->localPhotoItemArray().at(before);
    const ItemPtr movie = app->localPhotoItemArray().at(before + 1);
    EXPECT_EQ(photo->fileType(), QStringLiteral("Image"));
    EXPECT_EQ(photo->fileName(), QStringLiteral("cover.png"));
    EXPECT_EQ(photo->filePath(), picture);
    EXPECT_EQ(movie->fileType(), QStringLiteral("Movie"));
    EXPECT_TRUE(app->importState().blocalMode);
    EXPECT_EQ(app->windowState().photoBrowserSelection, 0);
    // Two records were added but the view reloads once, after the whole drop and not for each
    // item.
    EXPECT_EQ(reloads, 1);
    // Nothing it can take: nothing happens.
    app->notifications().post({notification::dragImage, QStringLiteral("photoBrowser"), urls({folder})});
    EXPECT_EQ(app->localPhotoItemArray().size(), before + 2);
    EXPECT_EQ(reloads, 1);
}
