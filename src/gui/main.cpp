#include "app/AppDelegate.h"
#include "app/StandardServices.h"
#include "gui/GuiAlerts.h"
#include "gui/MainWindow.h"
#include "platform/LogSink.h"

#include <QApplication>
#include <QIcon>
#include <QTimer>

namespace {

// --screenshot FILE: saves the window's picture once it is shown, then quits.
QString screenshotPath(const QStringList &arguments)
{
    const qsizetype i = arguments.indexOf(QStringLiteral("--screenshot"));
    return i >= 0 && i + 1 < arguments.size() ? arguments.at(i + 1) : QString();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    Q_INIT_RESOURCE(tagmoor); // the resources live in the static GUI library
    QApplication::setApplicationName(QStringLiteral("tagmoor"));
    QApplication::setApplicationDisplayName(QStringLiteral("Tagmoor"));
    QApplication::setApplicationVersion(QStringLiteral(TAGMOOR_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("tagmoor"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/tagmoor.svg")));
    tagmoor::installLogSink({QString(), true, QtWarningMsg});

    tagmoor::StandardServices standard;
    tagmoor::gui::GuiAlerts alerts;
    tagmoor::AppDelegate app(standard.services(alerts, alerts));
    tagmoor::gui::MainWindow window(app);
    alerts.setParent(&window);
    app.awakeFromNib();
    app.applicationDidFinishLaunching();
    window.refreshFromState();
    window.show();
    window.raise();
    window.activateWindow();

    const QString screenshot = screenshotPath(application.arguments());
    if (!screenshot.isEmpty()) {
        QTimer::singleShot(500, &window, [&window, screenshot] {
            const bool saved = window.grab().save(screenshot);
            QCoreApplication::exit(saved ? 0 : 3);
        });
    }
    const int code = application.exec();
    tagmoor::removeLogSink();
    return code;
}
