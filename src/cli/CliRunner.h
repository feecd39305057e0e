#pragma once
// Runs one tagmoor-cli command line: global options, the controller's
// start-up, the command, the exit code. The caller supplies the platform
// (stored defaults, file dates, system version, home folder); the runner adds
// the command-line alerts, panels and file viewer. Needs a QCoreApplication.

#include "cli/CommandRegistry.h"
#include "cli/Console.h"
#include "platform/DefaultsStore.h"
#include "platform/FileDates.h"
#include "platform/SystemVersion.h"

#include <QStringList>

namespace tagmoor::cli {

struct GlobalOptions;

struct CliPlatform {
    DefaultsStore &defaults;
    FileDates &fileDates;
    const SystemVersionSource &systemVersion;
    QString homeDir;
};

class CliRunner
{
public:
    CliRunner(const CommandRegistry &registry, Console &console)
        : m_registry(registry), m_console(console)
    {
    }

    // Runs the arguments (without the program name); returns the exit code.
    int run(const QStringList &arguments, const CliPlatform &platform);

    // The command a command line runs; empty for none, --help, --version or a usage error.
    static QString commandName(const QStringList &arguments);

    // The main help text.
    QString helpText() const;

private:
    int usageError(const QString &message);
    int execute(CliCommand &command, const QStringList &arguments, const GlobalOptions &options,
                const CliPlatform &platform);

    const CommandRegistry &m_registry;
    Console &m_console;
};

} // namespace tagmoor::cli
