/*
 * Starts the application, from the command line to the event loop. A version request is answered
 * before any window system exists; otherwise the options are parsed, logging and termination
 * handling are installed, and the services, alerts, app and main window are built in order of
 * dependence. Files named on the command line are handed over once the window is shown. The result
 * of the event loop becomes the exit code, which the screenshot option uses to report success.
 */
#include "app/AppDelegate.h"
#include "app/StandardServices.h"
#include "gui/CameraWindow.h"
#include "gui/GuiAlerts.h"
#include "gui/MainWindow.h"
#include "photos/CameraBrowser.h"
#include "platform/LocalTimeZone.h"
#include "platform/LogSink.h"
#include "platform/NativePath.h"
#include "platform/TerminationHandler.h"
#include "platform/export/TemporaryOutput.h"
#include "platform/media/FfmpegLog.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QIcon>
#include <QTimer>

#include <cstdio>
#include <cstring>

int main(int argc, char **argv)
{
    tagmoor::pinLocalTimeZone();
    // Answered before the window system is needed.
    for (int i = 1; i < argc; ++i) {
        // Matches in any position, so "tagmoor clip.mp4 -v" prints the version and opens nothing.
        // Being ahead of QApplication, it also works without a display.
        if (std::strcmp(argv[i], "--version") == 0 || std::strcmp(argv[i], "-v") == 0) {
            std::printf("tagmoor %s\n", TAGMOOR_VERSION);
            return 0;
        }
    }
    // The FFmpeg backend of Qt Multimedia crashes without an audio device.
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "gstreamer");
    QApplication application(argc, argv);
    Q_INIT_RESOURCE(tagmoor); // the resources live in the static GUI library
    QApplication::setApplicationName(QStringLiteral("tagmoor"));
    QApplication::setApplicationDisplayName(QStringLiteral("Tagmoor"));
    QApplication::setApplicationVersion(QStringLiteral(TAGMOOR_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("tagmoor"));
    // The icon path lies in the resources registered above, so this must come after
    // Q_INIT_RESOURCE.
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/tagmoor.svg")));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Media metadata editor"));
    parser.addHelpOption();
    parser.addVersionOption();
    // Saves the window's picture once it is shown, then quits (documentation, smoke tests).
    QCommandLineOption screenshotOption(QStringLiteral("screenshot"), QString(), QStringLiteral("FILE"));
    screenshotOption.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(screenshotOption);
    // A camera the USB search does not find: a driver model and its port.
    QCommandLineOption cameraOption(QStringLiteral("camera"), QStringLiteral("Camera driver model."), QStringLiteral("MODEL"));
    QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port of the camera given with --camera."),
                                  QStringLiteral("PORT"));
    parser.addOption(cameraOption);
    parser.addOption(portOption);
    parser.addPositionalArgument(QStringLiteral("files"), QStringLiteral("Files to open."), QStringLiteral("[FILE...]"));
    // The raw bytes (Qt has taken out its own options): names that are not UTF-8 stay reachable.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << tagmoor::decodePath(argv[i]);
    // Ends the process itself for --help and for unknown options, so the code below runs only with
    // a valid command line.
    parser.process(arguments);
    tagmoor::installLogSink({QString(), true, QtWarningMsg});
    tagmoor::media::routeFfmpegLog();
    tagmoor::installTerminationHandler(&tagmoor::media::liveTemporaries);

    tagmoor::StandardServices standard;
    tagmoor::gui::GuiAlerts alerts;
    // The app needs the alerts, and the window needs the app, so the alerts are created first and
    // learn their window only afterwards. As locals are destroyed in reverse order, the window
    // goes before the app it refers to, and the app before its services.
    tagmoor::AppDelegate app(standard.services(alerts, alerts));
    tagmoor::gui::MainWindow window(app);
    alerts.setParent(&window);
    app.awakeFromNib();
    app.applicationDidFinishLaunching();
    tagmoor::gui::CameraWindow cameraWindow(app);
    app.startCameraBrowser();
    // A model without a port, or a port without a model, is ignored.
    if (parser.isSet(cameraOption) && parser.isSet(portOption))
        app.cameraBrowser().addDevice({parser.value(cameraOption), parser.value(portOption)});
    window.refreshFromState();
    window.show();
    app.checkForUpdatesAtStart();
    // Relative names are resolved to absolute paths before the app receives them, and no drop is
    // made for an empty list.
    QStringList files;
    for (const QString &file : parser.positionalArguments())
        files << tagmoor::absolutePathOf(file);
    if (!files.isEmpty())
        app.mediaTableDrop(files);
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
        window.raise();
        window.activateWindow();
    }

    const QString screenshot = parser.value(screenshotOption);
    if (!screenshot.isEmpty()) {
        // The timer fires only once exec is running, half a second in, which leaves the window
        // time to be laid out and painted. The exit code is 0 if the picture was saved and 3 if
        // not.
        QTimer::singleShot(500, &window, [&window, screenshot] {
            const bool saved = window.grab().save(screenshot);
            QCoreApplication::exit(saved ? 0 : 3);
        });
    }
    const int code = application.exec();
    // Runs before return, and so before the window, app and services above are destroyed.
    tagmoor::removeLogSink();
    return code;
}
