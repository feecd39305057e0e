// tagmoor-screenshots SCENE FILE [MEDIA...]: shows the window in one scene
// filling the screen, then saves what the screen shows (menus and dialogs
// included). Run under Xvfb by scripts/screenshots for the pictures in docs/.
#include "app/AppDelegate.h"
#include "app/StandardServices.h"
#include "app/UpdateChecker.h"
#include "gui/CommandActions.h"
#include "gui/GuiAlerts.h"
#include "gui/MainWindow.h"
#include "gui/MediaView.h"
#include "gui/MenuBar.h"
#include "gui/PRDragTableView.h"
#include "gui/PreferenceDialog.h"
#include "gui/UpdateWindow.h"

#include <QApplication>
#include <QFileInfo>
#include <QMenu>
#include <QScreen>
#include <QTimer>

#include <cstdio>

using namespace tagmoor;

int main(int argc, char **argv)
{
    qputenv("QT_MEDIA_BACKEND", "gstreamer");
    QApplication application(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Tagmoor"));
    const QStringList args = application.arguments().mid(1);
    // Scene and output file are required, media files are optional. The scene name is not checked:
    // an unknown one gives the plain window, and an unknown menu- name gives the Video Tools menu.
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: tagmoor-screenshots media|audio|photos|menu-file|menu-videotools|"
                             "preferences|update FILE [MEDIA...]\n");
        return 1;
    }
    const QString scene = args.at(0);
    const QString output = args.at(1);
    QStringList media;
    for (const QString &path : args.mid(2))
        media << QFileInfo(path).absoluteFilePath();

    StandardServices standard;
    gui::GuiAlerts alerts;
    AppDelegate app(standard.services(alerts, alerts));
    gui::MainWindow window(app);
    alerts.setParent(&window);
    app.awakeFromNib();
    app.applicationDidFinishLaunching();
    window.refreshFromState();
    window.setGeometry(QGuiApplication::primaryScreen()->geometry());
    window.show();

    const bool photos = scene == QLatin1String("photos");
    if (!media.isEmpty() && !photos) {
        app.mediaTableDrop(media);
        // Waits for the imports so that the table has its rows before one is selected below.
        app.media().waitForImports();
    }
    if (photos) {
        QList<QUrl> urls;
        for (const QString &path : media)
            urls << QUrl::fromLocalFile(path);
        // In this scene the files bypass mediaTableDrop(): their URLs travel in a dragImage
        // notification instead.
        app.notifications().post({notification::dragImage, QStringLiteral("photoBrowser"), urls});
    }
    gui::PRDragTableView *table = window.media()->table();
    // The audio scene takes the last row, the others the first: with 3 rows that is index 2 or 0.
    // An empty table gives -1 for audio, which the row count check below keeps from being
    // selected.
    const int row = scene == QLatin1String("audio") ? table->model()->rowCount() - 1 : 0;
    if (table->model()->rowCount() > 0)
        table->selectRow(row);

    // Both timers start counting before exec(), so the scene has about 800 ms to paint between its
    // setup at 600 ms and the grab at 1400 ms. Capturing by reference works because the locals of
    // main live until exec() has returned.
    QTimer::singleShot(600, &window, [&] {
        if (scene.startsWith(QLatin1String("menu-"))) {
            const QString title = scene == QLatin1String("menu-file") ? QStringLiteral("File") : QStringLiteral("Video Tools");
            QMenu *menu = window.menus()->menu(title);
            window.menus()->setActiveAction(menu->menuAction());
            // The menu may already be open through setActiveAction(); popup() covers the case that
            // it is not, and places it under its title in the bar.
            if (!menu->isVisible())
                menu->popup(window.menus()->mapToGlobal(window.menus()->actionGeometry(menu->menuAction()).bottomLeft()));
            if (title == QLatin1String("Video Tools") && !menu->actions().isEmpty())
                menu->setActiveAction(menu->actions().first());
        } else if (scene == QLatin1String("preferences")) {
            app.runCommand(QStringLiteral("ShowPreferenceSetting"), window.context());
            auto *dialog = new gui::PreferenceDialog(app, &window);
            dialog->show();
        } else if (scene == QLatin1String("update")) {
            // The outcome is filled in by hand, so the picture does not depend on the result of an
            // update check.
            UpdateOutcome outcome;
            outcome.kind = UpdateOutcome::Kind::UpdateAvailable;
            outcome.latestVersion = QStringLiteral("0.2.0");
            outcome.currentVersion = app.updateChecker().currentVersion();
            outcome.releaseNotes = releaseNotesText(QStringLiteral(
                "Photo browser with the metadata tree*Camera downloads*Faster saves of large videos"));
            outcome.userAsked = true;
            app.updateWindow().show(outcome);
            auto *dialog = new gui::UpdateWindow(app, gui::UpdateWindow::Kind::Update, &window);
            dialog->show();
        }
    });
    QTimer::singleShot(1400, &window, [&] {
        // Menus and dialogs are windows of their own, so a grab of the main window alone would
        // miss them.
        const bool saved = QGuiApplication::primaryScreen()->grabWindow(0).save(output);
        QCoreApplication::exit(saved ? 0 : 3);
    });
    return application.exec();
}
