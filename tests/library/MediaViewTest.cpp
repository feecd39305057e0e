// The media view bound to the controller: rows, the pane a selection shows,
// sorting from the header, the artwork well.
#include "app/AppDelegate.h"
#include "app/RecordingServices.h"
#include "gui/MainWindow.h"
#include "gui/MediaView.h"
#include "gui/PRDragImageView.h"
#include "gui/PRDragTableView.h"
#include "gui/VideoPaneView.h"
#include "gui/AudioPaneView.h"
#include "gui/MapArea.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QStackedWidget>
#include <QStatusBar>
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
    emit video->artworkWell()->filesDropped({QUrl::fromLocalFile(cover)});
    EXPECT_EQ(app.media().model().recordAt(0)->fileImage().size(), QSize(40, 30));
}

// At the window's first size every header title is drawn whole (the custom
// cell draws with wider insets than the style's size hint assumes), and the
// save's report in the status bar is readable on the black window.
TEST(MediaView, TitlesAndMessagesAreReadableInTheWindow)
{
    QTemporaryDir home;
    RecordingServices recording(home.path());
    AppDelegate app(recording.services());
    gui::MainWindow window(app);
    window.resize(1100, 700);
    window.show();
    auto *view = window.findChild<gui::MediaView *>();
    ASSERT_TRUE(view);
    QHeaderView *header = view->table()->horizontalHeader();
    const QFontMetrics metrics(header->font());
    for (int c = 0; c < header->count(); ++c) {
        const QString title = header->model()->headerData(c, Qt::Horizontal).toString();
        SCOPED_TRACE(title.toStdString());
        EXPECT_GE(header->sectionSize(c), metrics.horizontalAdvance(title) + 15);
    }

    QStatusBar *bar = window.statusBar();
    bar->showMessage(QStringLiteral("Saved to /tmp/some/where/output.mp3"));
    bar->ensurePolished();
    EXPECT_GT(qGray(bar->palette().color(bar->foregroundRole()).rgb()), 150);
}

// A deep path must not widen the information lines so far that the technical
// values beside their labels leave the visible pane.
TEST(MediaView, LongPathsLeaveTheValuesInSight)
{
    REQUIRE_CORPUS();
    QTemporaryDir home;
    const QString deep = home.filePath(QStringLiteral("a very long folder name for testing/and another nested folder/"
                                                      "and one more folder whose name is long as well"));
    ASSERT_TRUE(QDir().mkpath(deep));
    const QString clip = deep + QStringLiteral("/A holiday video with a really long descriptive name.mov");
    ASSERT_TRUE(QFile::copy(testsupport::corpus("video/with-gps.mov"), clip));
    RecordingServices recording(home.path());
    AppDelegate app(recording.services());
    gui::MediaView view(app);
    view.resize(800, 600);
    view.show();
    app.importMediaItemsThreader({clip});
    app.media().waitForImports();
    view.table()->selectRow(0);
    auto *video = view.findChild<gui::VideoPaneView *>();
    ASSERT_TRUE(video);
    QLabel *codec = nullptr;
    for (QLabel *label : video->findChildren<QLabel *>())
        if (label->text() == QStringLiteral("avc1"))
            codec = label;
    ASSERT_TRUE(codec);
    QApplication::processEvents();
    EXPECT_FALSE(codec->visibleRegion().isEmpty()) << "the codec value is out of sight";
}

} // namespace
