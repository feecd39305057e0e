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

#include <cstdio>

namespace tagmoor::cli {

int runCli(int argc, char **argv)
{
    pinLocalTimeZone();
    // A GUI application without windows: the date stamp lays out text with fonts.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tagmoor"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TAGMOOR_VERSION));
    installLogSink({QString(), true, QtWarningMsg});
    media::routeFfmpegLog();
    installTerminationHandler(&media::liveTemporaries);

    QTextStream out(stdout);
    QTextStream err(stderr);
    Console console(out, err);
    CommandRegistry registry;
    registerCommands(registry);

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
