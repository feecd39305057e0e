// The camera window over the Directory Browse card. With TAGMOOR_SCREENSHOT
// set, the window's picture is saved there (run under Xvfb for the docs).
#ifdef TAGMOOR_TEST_GUI
#include "CameraFixture.h"

#include "gui/CameraWindow.h"

#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

namespace tagmoor {
namespace {

TEST_F(CameraFixture, WindowShowsTheTilesAndRunsTheCommandsOnTheSelection)
{
    openCard();
    gui::CameraWindow window(*app);
    window.show();
    QListWidget *tiles = window.tiles();
    ASSERT_EQ(tiles->count(), int(app->cameraBrowser().items().size()));
    for (int row = 0; row < tiles->count(); ++row) {
        EXPECT_EQ(tiles->item(row)->text(), app->cameraBrowser().items()[row]->fileName());
        EXPECT_FALSE(tiles->item(row)->icon().isNull());
    }
    EXPECT_FALSE(window.button(QStringLiteral("Download"))->isEnabled()); // nothing selected

    const int photo = indexOf(QStringLiteral("/DCIM/101TEST/IMG_0001.JPG"));
    tiles->item(photo)->setSelected(true);
    ASSERT_TRUE(window.button(QStringLiteral("View EXIF"))->isEnabled());
    window.button(QStringLiteral("View EXIF"))->click();
    ASSERT_TRUE(waitIdle());
    EXPECT_GT(window.properties()->topLevelItemCount(), 3);
    EXPECT_FALSE(window.properties()->findItems(QStringLiteral("{Exif}"), Qt::MatchExactly).isEmpty());

    window.button(QStringLiteral("Download"))->click();
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(storageFiles().size(), 2); // the viewed copy and the download

    // A delete confirmed by the device takes the tile away.
    services.alerts.queueAnswer(0);
    window.button(QStringLiteral("Delete"))->click();
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(tiles->count(), int(std::size(kCard)) - 1);

    // Closed, it opens again from the command.
    window.close();
    EXPECT_FALSE(app->cameraBrowser().windowVisible());
    EXPECT_TRUE(app->ChangeToImportiOSDevicePhoto());
    EXPECT_TRUE(window.isVisible());

    const QString screenshot = qEnvironmentVariable("TAGMOOR_SCREENSHOT");
    if (!screenshot.isEmpty()) {
        tiles->clearSelection();
        tiles->item(1)->setSelected(true);
        tiles->item(2)->setSelected(true);
        window.resize(1040, 600);
        waitFor([] { return false; }, 300); // let it lay out and paint
        EXPECT_TRUE(window.grab().save(screenshot));
    }
}

} // namespace
} // namespace tagmoor
#endif
