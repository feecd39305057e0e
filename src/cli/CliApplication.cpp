#include "cli/CliApplication.h"

#include "cli/CliRunner.h"
#include "cli/CommandRegistry.h"
#include "platform/KernelVersionSource.h"
#include "platform/LocalTimeZone.h"
#include "platform/media/FfmpegLog.h"
#include "platform/LogSink.h"
#include "platform/NativePath.h"
#include "platform/PosixFileDates.h"
#include "platform/SettingsDefaultsStore.h"
#include "platform/TerminationHandler.h"
#include "platform/export/TemporaryOutput.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QDir>
#include <QTextStream>

#include <memory>

#include <cstdio>

namespace tagmoor::cli {

int runCli(int argc, char **argv)
{
    pinLocalTimeZone();
    CommandRegistry registry;
    registerCommands(registry);
    // Commands that paint (date stamps lay out text with fonts) get a GUI
    // application without windows; the others start faster without one.
    QStringList given;
    for (int i = 1; i < argc; ++i)
        given << QString::fromLocal8Bit(argv[i]);
    const CliCommand *command = registry.find(CliRunner::commandName(given));
    std::unique_ptr<QCoreApplication> app;
    if (command && command->paints()) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        // Images made here get the 96 dpi of the offscreen screen, as under the GUI application.
        QCoreApplication::setAttribute(Qt::AA_Use96Dpi);
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("tagmoor"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TAGMOOR_VERSION));
    installLogSink({QString(), true, QtWarningMsg});
    media::routeFfmpegLog();
    installTerminationHandler(&media::liveTemporaries);

    QTextStream out(stdout);
    QTextStream err(stderr);
    Console console(out, err);

    SettingsDefaultsStore defaults;
    PosixFileDates fileDates;
    KernelVersionSource version;
    const CliPlatform platform{defaults, fileDates, version, QDir::homePath()};
    // The raw bytes (Qt has taken out its own options): names that are not UTF-8 stay reachable.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << decodePath(argv[i]);
    const int code = CliRunner(registry, console).run(arguments, platform);
    removeLogSink();
    return code;
}

} // namespace tagmoor::cli
