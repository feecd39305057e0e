// The photo side in the window: tiles with pictures, the tree and info lines of
// the selected photo, the edit panel sliding to its place, the GPS dialog and
// the date window following the controller's state. With TAGMOOR_SCREENSHOT_DIR
// set, the views are saved there as pictures.
#include "app/AppDelegate.h"
#include "app/RecordingServices.h"
#include "gui/GpsDialog.h"
#include "gui/MainWindow.h"
#include "gui/MapArea.h"
#include "gui/MapWindow.h"
#include "gui/PhotoBrowserModel.h"
#include "gui/PhotoDropArea.h"
#include "gui/PhotoDateWindow.h"
#include "gui/PhotoEditPanel.h"
#include "gui/PhotoPaneView.h"
#include "gui/TileSource.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QKeyEvent>
#include <QIcon>
#include <QListView>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace tagmoor::gui {
namespace {

// Runs the event loop for about the given time, so that timers, animations and repaints go on.
// processEvents returns early when nothing is pending, hence the loop on the clock.
void serve(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Gives each test its own app delegate and main window on a temporary home folder: photos are
// copied into its "in" folder, and edited copies are looked for in "out".
class PhotoPaneGuiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The tile source is shared by the whole process, so it is configured anew for each test
        // rather than left as an earlier one had it.
        TileSource::shared().configure({}, false);
        QDir().mkpath(home.path() + QStringLiteral("/in"));
        app = std::make_unique<AppDelegate>(services.services());
        // The output folder is redirected before the start-up calls below, so that nothing the app
        // writes later lands outside the temporary home.
        app->setStorageOverride(home.path() + QStringLiteral("/out"));
        window = std::make_unique<MainWindow>(*app);
        app->awakeFromNib();
        app->applicationDidFinishLaunching();
        // A fixed size keeps the layout, and with it the screenshots, the same from run to run.
        window->resize(1440, 860);
        window->refreshFromState();
        window->show();
    }
    void TearDown() override
    {
        // The window works on the app delegate, so it has to go first.
        window.reset();
        app.reset();
    }
    QString sample(const char *relative)
    {
        // Tests work on a copy, so the corpus file itself is not the one being edited.
        return testsupport::copyCorpus(QString::fromLatin1(relative), home.path() + QStringLiteral("/in"));
    }
    void shoot(QWidget *widget, const char *name)
    {
        const QString dir = qEnvironmentVariable("TAGMOOR_SCREENSHOT_DIR");
        if (!dir.isEmpty())
            widget->grab().save(dir + QLatin1Char('/') + QLatin1String(name));
    }

    // The order of these members matters: services takes the path of home when it is constructed,
    // and home, destroyed last, keeps the folder there until the others are gone.
    QTemporaryDir home;
    RecordingServices services{home.path()};
    std::unique_ptr<AppDelegate> app;
    std::unique_ptr<MainWindow> window;
};

TEST_F(PhotoPaneGuiTest, DropShowsTilesTreeInfoAndMap)
{
    REQUIRE_CORPUS();
    PhotoPaneView *view = window->photoView();
    const QStringList photos{sample("photo/DSCN0010.jpg"), sample("photo/BELOW_SEA_LEVEL.JPG"),
                             sample("photo/Canon_40D.jpg"), sample("photo/IPTC.jpg"), sample("photo/landscape_6.jpg")};
    QList<QUrl> urls;
    for (const QString &photo : photos)
        urls << QUrl::fromLocalFile(photo);
    // The drop is posted as the notification that carries its URLs, so no real drag with the mouse
    // is needed. The delegate takes the photos in, and the view is then checked for having
    // followed.
    app->notifications().post({notification::dragImage, QStringLiteral("photoBrowser"), urls});
    ASSERT_EQ(view->model()->rowCount(), 5);
    EXPECT_TRUE(view->isVisible());
    QLabel *hint = window->photoPane()->findChild<QLabel *>(QStringLiteral("hint"));
    EXPECT_FALSE(hint->isVisible());
    // Tiles ask for their pictures when shown; wait (bounded) until each one has it.
    QElapsedTimer waited;
    waited.start();
    // A row counts as done once its decoration is an icon; the model is asked again on each pass,
    // as the pictures arrive bit by bit.
    auto allPictured = [&] {
        for (int row = 0; row < 5; ++row)
            if (!view->model()->data(view->model()->index(row), Qt::DecorationRole).canConvert<QIcon>())
                return false;
        return true;
    };
    while (!allPictured() && waited.elapsed() < 20000) {
        // waitForDone lets the thumbnail work finish, but runs no events; serve then gives the
        // window its turn to take up results and repaint. After 20 seconds the loop gives up and
        // the checks below name the row without a picture.
        view->model()->thumbnails().waitForDone();
        serve(50);
    }
    // Every tile has its picture, no larger than the tile.
    for (int row = 0; row < 5; ++row) {
        const QVariant picture = view->model()->data(view->model()->index(row), Qt::DecorationRole);
        ASSERT_TRUE(picture.canConvert<QIcon>()) << row;
        // An icon without sizes gives an invalid QSize here, whose width of -1 passes the upper
        // limit but fails the check for more than 0.
        const QSize size = picture.value<QIcon>().availableSizes().value(0);
        EXPECT_LE(std::max(size.width(), size.height()), PhotoBrowserModel::kTileSide) << row;
        EXPECT_GT(size.width(), 0) << row;
    }
    // The drop selected the first entry: its tree and its map.
    EXPECT_EQ(view->browser()->selectionModel()->selectedIndexes().size(), 1);
    EXPECT_EQ(size_t(view->tree()->topLevelItemCount()), app->photoPane().tree.size());
    EXPECT_TRUE(view->map()->isVisible());
    EXPECT_NEAR(view->map()->centreLatitude(), 43.4674483, 1e-6);
    shoot(window.get(), "screenshot-photo-pane.png");

    // A click on the fourth tile shows it; the Metadata tab holds its tree with white text.
    view->browser()->selectionModel()->select(view->model()->index(3), QItemSelectionModel::ClearAndSelect);
    EXPECT_EQ(app->photoPane().selection, QList<int>{3});
    EXPECT_EQ(app->photoPane().fields[photos::PhotoField::Title], QStringLiteral("Test IPTC picture"));
    EXPECT_FALSE(view->map()->isVisible());
    view->tabs()->setCurrentIndex(1);
    view->tree()->expandAll();
    serve(50);
    EXPECT_TRUE(view->tree()->styleSheet().contains(QLatin1String("color: white")));
    shoot(window.get(), "screenshot-photo-tree.png");
}

TEST_F(PhotoPaneGuiTest, TemplateFillsTheEditPanelAndApplyWritesIt)
{
    REQUIRE_CORPUS();
    PhotoPaneView *view = window->photoView();
    // The drop goes directly to the delegate here, so the view is told to reload before it is
    // used.
    app->photoBrowserDrop({sample("photo/Canon_40D.jpg")});
    view->reload();
    view->run([&] { app->StartEditViewAction(); });
    // Leaves time for the panel to slide in before its fields are used.
    serve(400);
    PhotoEditPanel *panel = view->editPanel();
    // A template with a title, an artist and a position; its empty copyright leaves the photo's.
    const QString tmpl = home.path() + QStringLiteral("/harbour.plist");
    testsupport::writeBytes(tmpl, QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
                                             "<key>ObjectName</key><string>Harbour at dawn</string>"
                                             "<key>Artist</key><string>Ann Example</string>"
                                             "<key>Copyright</key><string></string>"
                                             "<key>Keywords</key><string>harbour, boats</string>"
                                             "<key>DateTimeDigitized</key><string>2019-05-04 06:10:00</string>"
                                             "<key>Latitude</key><real>-33.8688</real><key>LatitudeRef</key><string>S</string>"
                                             "<key>Longitude</key><real>151.2093</real><key>LongitudeRef</key><string>E</string>"
                                             "</dict></plist>"));
    // The answer to the file choice must be queued before the click, since the recording alerts
    // stand in for a dialog that nobody could operate in a test.
    services.alerts.queueChoice({tmpl});
    auto *fill = panel->findChild<QPushButton *>(QStringLiteral("fillTemplateBtn"));
    ASSERT_TRUE(fill);
    fill->click();
    serve(100);
    EXPECT_EQ(panel->findChild<QLineEdit *>(QStringLiteral("titlelab"))->text(), QStringLiteral("Harbour at dawn"));
    EXPECT_EQ(panel->findChild<QLineEdit *>(QStringLiteral("artistlab"))->text(), QStringLiteral("Ann Example"));
    EXPECT_EQ(panel->findChild<QLineEdit *>(QStringLiteral("gpsLatilab"))->text(), QStringLiteral("-33.8688"));
    // The template's date is shown in colon form, as it will be written.
    EXPECT_EQ(panel->findChild<QLineEdit *>(QStringLiteral("cameraDatelab"))->text(), QStringLiteral("2019:05:04 06:10:00"));
    shoot(window.get(), "screenshot-photo-template.png");
    // The written copy is read right after the click, with no events served in between, so Apply
    // has to finish its writing before click() returns.
    panel->findChild<QPushButton *>(QStringLiteral("editApplyBtn"))->click();
    const QJsonObject tags = testsupport::exiftool(home.path() + QStringLiteral("/out/Canon_40D.jpg"), {QStringLiteral("-n")});
    EXPECT_EQ(tags.value(QStringLiteral("IPTC:ObjectName")).toString(), QStringLiteral("Harbour at dawn"));
    EXPECT_EQ(tags.value(QStringLiteral("IFD0:Artist")).toString(), QStringLiteral("Ann Example"));
    // The template's DateTimeDigitized value is expected in DateTimeOriginal of the written file.
    EXPECT_EQ(tags.value(QStringLiteral("ExifIFD:DateTimeOriginal")).toString(), QStringLiteral("2019:05:04 06:10:00"));
    // Exif holds the latitude without a sign and the hemisphere in a tag of its own: -33.8688 in
    // the panel becomes 33.8688 with the reference S. The -n option makes exiftool give plain
    // numbers.
    EXPECT_NEAR(tags.value(QStringLiteral("GPS:GPSLatitude")).toDouble(), 33.8688, 1e-4);
    EXPECT_EQ(tags.value(QStringLiteral("GPS:GPSLatitudeRef")).toString(), QStringLiteral("S"));
}

// Takes one photo through the edit panel, the GPS dialog, the date window and the map window in
// turn. Each is opened by a delegate action inside view->run, after which the widgets must show
// the new state.
TEST_F(PhotoPaneGuiTest, EditPanelGpsDialogDateWindowAndMapWindowFollowTheState)
{
    REQUIRE_CORPUS();
    PhotoPaneView *view = window->photoView();
    app->photoBrowserDrop({sample("photo/BELOW_SEA_LEVEL.JPG")});
    view->reload();

    view->run([&] { app->StartEditViewAction(); });
    serve(400);
    PhotoEditPanel *panel = view->editPanel();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->geometry().left(), 500);
    // QRect::right() is left + width - 1, so a panel that reaches the window's edge ends at the
    // central widget's width less one: 1439 for a width of 1440.
    EXPECT_EQ(panel->geometry().right(), window->centralWidget()->width() - 1);
    shoot(window.get(), "screenshot-photo-edit-panel.png");
    // Typing a title and pressing Apply writes a copy holding it.
    auto *title = panel->findChild<QLineEdit *>(QStringLiteral("titlelab"));
    auto *apply = panel->findChild<QPushButton *>(QStringLiteral("editApplyBtn"));
    ASSERT_TRUE(title && apply);
    // With the old text selected, the first typed letter replaces it; otherwise "Dunes" would be
    // added to any title already there.
    title->selectAll();
    // Key events go through the line edit's typing path, whereas setText would not emit
    // textEdited. They are sent directly to the widget, so it needs no keyboard focus, and the
    // text of the event, not its key code of 0, is what gets inserted.
    for (const QChar c : QStringLiteral("Dunes")) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(title, &press);
    }
    apply->click();
    const QString copy = home.path() + QStringLiteral("/out/BELOW_SEA_LEVEL.JPG");
    EXPECT_EQ(testsupport::exiftool(copy).value(QStringLiteral("IPTC:ObjectName")).toString(), QStringLiteral("Dunes"));
    view->run([&] { app->HideEditViewAction(); });
    // The panel slides out before it is hidden, so its visibility can only be judged after a wait.
    serve(400);
    EXPECT_FALSE(panel->isVisible());

    view->run([&] { app->EditeGPSExifDataPhoto(); });
    serve(100);
    GpsDialog *dialog = view->gpsDialog();
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_NEAR(dialog->map()->centreLatitude(), 52.2602361, 1e-6);
    shoot(dialog, "screenshot-gps-dialog.png");
    // Closing must work in both directions: the dialog disappears, and the controller's state is
    // told, or it would still count the dialog as open.
    dialog->reject();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(app->photoPane().gpsDialog.visible);

    view->run([&] { app->ChangeDateExifFromPhoto(); });
    serve(50);
    EXPECT_TRUE(view->dateWindow()->isVisible());
    // Closed before the next action, so that the map window is checked with no other dialog open.
    view->dateWindow()->reject();
    EXPECT_FALSE(view->dateWindow()->isVisible());

    view->run([&] { app->ShowMapAction(); });
    serve(50);
    EXPECT_TRUE(view->mapWindow()->isVisible());
    // The map window must be centred on the selected photo's own position.
    EXPECT_NEAR(view->mapWindow()->map()->centreLongitude(), 4.6323028, 1e-6);
    shoot(view->mapWindow(), "screenshot-map-window.png");
}

} // namespace
} // namespace tagmoor::gui
