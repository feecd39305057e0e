// The menus reach the field copies and the XMP import window; the window
// previews each sidecar, writes on a worker and ends with a summary.
#ifdef TAGMOOR_TEST_GUI
#include "CommandFixture.h"
#include "VideoPaneField.h"

#include "gui/MainWindow.h"
#include "gui/MediaView.h"
#include "gui/PRDragTableView.h"
#include "gui/PaneForm.h"
#include "gui/VideoPaneView.h"
#include "gui/XmpImportWindow.h"

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

using namespace tagmoor;

namespace {

using XmpWindowGuiTest = CommandFixture;

// Compares the whole visible text, so a caller has to spell it exactly, down to the "…" character.
// The result is null when no action matches; assert on it before calling trigger().
QAction *actionTitled(QWidget &window, const QString &text)
{
    for (QAction *action : window.findChildren<QAction *>())
        if (action->text() == text)
            return action;
    return nullptr;
}

// Starts the window's run and serves the event loop until it has finished.
bool runToEnd(gui::XmpImportWindow &xmp)
{
    // Connected before startImport(), so that a run that ends quickly cannot signal its end
    // unheard.
    bool finished = false;
    QObject::connect(&xmp, &gui::XmpImportWindow::finished, [&] { finished = true; });
    xmp.startImport();
    QElapsedTimer timer;
    timer.start();
    // The loop has to serve events, because the end of the run is handed to this thread. The 30
    // second limit turns a run that hangs into a false result instead of a stuck test.
    while (!finished && timer.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return finished;
}

TEST_F(XmpWindowGuiTest, MenusReachTheCopiesAndTheWindowImportsWithASummary)
{
    REQUIRE_CORPUS();
    std::unique_ptr<AppDelegate> app = launch();
    importAll(*app, {clip});
    gui::MainWindow window(*app);
    window.show();
    // The row is selected before the trigger, so that the menu command has a file to work on.
    window.media()->table()->selectRow(0);
    QAction *copy = actionTitled(window, QStringLiteral("Copy File Name to Title"));
    ASSERT_TRUE(copy);
    copy->trigger();
    // The output is read straight after trigger() with no wait, so the copy command has to finish
    // its write before it returns. The stem of clip.mov becomes the title "clip".
    EXPECT_EQ(testsupport::exiftool(storage() + QStringLiteral("/clip.mov")).value(QStringLiteral("ItemList:Title")).toString(),
              QStringLiteral("clip"));
    EXPECT_TRUE(actionTitled(window, QStringLiteral("Import XMP Sidecars…")));

    const QString folder = home.path() + QStringLiteral("/sidecars");
    QDir().mkpath(folder);
    // beach.mov and beach.xmp pair by their shared base name. lonely.xmp has no video beside it
    // and supplies the skipped case.
    ASSERT_TRUE(QFile::copy(testsupport::corpus(QStringLiteral("video/with-gps.mov")), folder + "/beach.mov"));
    ASSERT_TRUE(QFile::copy(testsupport::corpus(QStringLiteral("xmp/bridge.xmp")), folder + "/beach.xmp"));
    ASSERT_TRUE(QFile::copy(testsupport::corpus(QStringLiteral("xmp/XMP2.xmp")), folder + "/lonely.xmp"));
    gui::XmpImportWindow xmp(*app, &window);
    xmp.show();
    xmp.preview(folder);
    // One row for each sidecar, none for the video: beach is row 0, lonely is row 1. Column 3
    // holds the state, which the run later replaces with its result.
    ASSERT_EQ(xmp.entries()->topLevelItemCount(), 2);
    EXPECT_EQ(xmp.entries()->topLevelItem(0)->text(3), QStringLiteral("will be written"));
    bool finished = false;
    QObject::connect(&xmp, &gui::XmpImportWindow::finished, [&] { finished = true; });
    xmp.startImport();
    // Checked before any event is served: startImport() has to return while the run is still
    // going.
    EXPECT_TRUE(xmp.isRunning());
    QElapsedTimer timer;
    timer.start();
    while (!finished && timer.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_TRUE(finished);
    // A sidecar without a video counts as skipped, not as failed.
    EXPECT_EQ(xmp.summary()->text(), QStringLiteral("1 written, 1 skipped, 0 failed"));
    EXPECT_EQ(xmp.entries()->topLevelItem(0)->text(3), QStringLiteral("written"));
    EXPECT_TRUE(xmp.entries()->topLevelItem(1)->text(3).startsWith(QStringLiteral("skipped: ")));
    // Pictures are saved only when the variable names a folder; a normal run writes none.
    if (const QString shots = qEnvironmentVariable("TAGMOOR_SCREENSHOTS"); !shots.isEmpty()) {
        xmp.grab().save(shots + QStringLiteral("/xmp-window.png"));
        window.grab().save(shots + QStringLiteral("/main-window.png"));
    }
}

// The video is already listed and shown in the pane when the import replaces its file, so the pane
// has to reload what it shows.
TEST_F(XmpWindowGuiTest, ThePaneOfAReplacedVideoShowsItsNewTitle)
{
    const QString folder = home.path() + QStringLiteral("/sidecars");
    QDir().mkpath(folder);
    ASSERT_TRUE(QFile::copy(clip, folder + "/harbour.mov"));
    QFile sidecar(folder + "/harbour.xmp");
    ASSERT_TRUE(sidecar.open(QIODevice::WriteOnly));
    sidecar.write(R"(<x:xmpmeta xmlns:x="adobe:ns:meta/"><rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#">
<rdf:Description rdf:about="" xmlns:dc="http://purl.org/dc/elements/1.1/">
<dc:title><rdf:Alt><rdf:li xml:lang="x-default">Harbour at dusk</rdf:li></rdf:Alt></dc:title>
</rdf:Description></rdf:RDF></x:xmpmeta>)");
    // Closed here so that the buffered text is on disk before the preview reads it.
    sidecar.close();
    std::unique_ptr<AppDelegate> app = launch();
    importAll(*app, {folder + "/harbour.mov"});
    gui::MainWindow window(*app);
    window.show();
    window.media()->table()->selectRow(0);
    QLineEdit *title = testsupport::videoPaneField(window, QStringLiteral("Title"));
    ASSERT_TRUE(title);
    // Without this check, a clip that already had the title would let the later comparison pass
    // with no import at all.
    ASSERT_NE(title->text(), QStringLiteral("Harbour at dusk"));

    gui::XmpImportWindow xmp(*app, &window);
    xmp.preview(folder);
    ASSERT_TRUE(runToEnd(xmp));
    EXPECT_EQ(xmp.summary()->text(), QStringLiteral("1 written, 0 skipped, 0 failed"));
    // The field found before the run is read again, so the pane has to refresh its widgets in
    // place; rebuilding them would leave this pointer dangling.
    EXPECT_EQ(title->text(), QStringLiteral("Harbour at dusk"));
    EXPECT_EQ(window.media()->table()->selectedRows(), QList<int>{0});
    // Filling the field from the new file must not count as an edit by the user.
    EXPECT_FALSE(window.media()->editMarker()->isVisible());
    if (const QString shots = qEnvironmentVariable("TAGMOOR_SCREENSHOTS"); !shots.isEmpty())
        window.grab().save(shots + QStringLiteral("/main-window-after-xmp.png"));

    // Escape does not close the window during a run; destroying it waits for
    // the run, which hands its end to the main thread meanwhile.
    QFile::remove(folder + "/harbour.xmp");
    // This sidecar is named after the full file name, extension included, the other accepted form.
    // The first sidecar is removed so that only one applies to the video.
    QFile again(folder + "/harbour.mov.xmp");
    ASSERT_TRUE(again.open(QIODevice::WriteOnly));
    // Here the title is an attribute of rdf:Description, the short RDF form, where the first
    // sidecar used a language alternative.
    again.write(R"(<x:xmpmeta xmlns:x="adobe:ns:meta/"><rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#">
<rdf:Description rdf:about="" xmlns:dc="http://purl.org/dc/elements/1.1/" dc:title="Second light"/></rdf:RDF></x:xmpmeta>)");
    again.close();
    auto second = std::make_unique<gui::XmpImportWindow>(*app, &window);
    second->show();
    second->preview(folder);
    second->startImport();
    // If the run had already ended, the two checks on closing would prove nothing.
    ASSERT_TRUE(second->isRunning());
    // QDialog calls reject() for the Escape key, so this stands for the key press.
    second->reject();
    EXPECT_TRUE(second->isVisible());
    // No event loop is served after this, so the pane must have its new title by the time the
    // destructor returns.
    second.reset();
    EXPECT_EQ(title->text(), QStringLiteral("Second light"));
}

} // namespace
#endif
