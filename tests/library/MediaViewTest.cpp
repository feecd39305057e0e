// The media view bound to the controller: rows, the pane a selection shows,
// sorting from the header, the artwork well.
#include "app/AppDelegate.h"
#include "app/RecordingServices.h"
#include "gui/MediaView.h"
#include "gui/PRDragImageView.h"
#include "gui/PRDragTableView.h"
#include "gui/VideoPaneView.h"
#include "gui/AudioPaneView.h"
#include "gui/MapArea.h"
#include "support/TestSupport.h"

#include <QHeaderView>
#include <QLabel>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tagmoor;

namespace {

TEST(MediaView, SelectionShowsThePaneOfTheRecordsKind)
{
    REQUIRE_CORPUS();
    QTemporaryDir home;
    RecordingServices recording(home.path());
    AppDelegate app(recording.services());
    gui::MediaView view(app);
    view.resize(900, 600);
    view.show();
    app.importMediaItemsThreader({testsupport::corpus("video/with-gps.mov"), testsupport::corpus("audio/itunes10.mp3")});
    app.media().waitForImports();
    gui::PRDragTableView *table = view.table();
    ASSERT_EQ(table->model()->rowCount(), 2);

    auto *panes = view.findChild<QStackedWidget *>();
    ASSERT_TRUE(panes);
    table->selectRow(0);
    auto *video = qobject_cast<gui::VideoPaneView *>(panes->currentWidget());
    ASSERT_TRUE(video);
    EXPECT_TRUE(video->mapArea()->isVisibleTo(video));
    // The line's value beside its label; the tooltip keeps the whole line.
    QStringList texts, tips;
    for (const QLabel *label : video->findChildren<QLabel *>()) {
        texts << label->text();
        tips << label->toolTip();
    }
    EXPECT_TRUE(texts.contains(QStringLiteral("Resolution")));
    EXPECT_TRUE(texts.contains(QStringLiteral("568 X 320")));
    EXPECT_TRUE(tips.contains(QStringLiteral("Resolution:           568 X 320")));

    table->selectRow(1);
    EXPECT_TRUE(qobject_cast<gui::AudioPaneView *>(panes->currentWidget()));
    EXPECT_EQ(app.editState().oldTitleStr, QStringLiteral("iTunes10MP3"));

    // A header click sorts (Z to A first) and selects row 0.
    table->horizontalHeader()->sectionClicked(0);
    EXPECT_EQ(table->model()->index(0, 0).data().toString(), QStringLiteral("with-gps.mov"));
    EXPECT_EQ(table->selectedRows(), QList<int>{0});
    EXPECT_TRUE(qobject_cast<gui::VideoPaneView *>(panes->currentWidget()));

    // A picture dropped on the well becomes the artwork of the selected record.
    const QString cover = testsupport::makePicture(home.filePath("cover.png"), 40, 30);
    emit video->artworkWell()->filesDropped({cover});
    EXPECT_EQ(app.media().model().recordAt(0)->fileImage().size(), QSize(40, 30));
}

} // namespace
