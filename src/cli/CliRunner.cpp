/*
 * Turns one argument list into one command run and an exit code. run has parseCommandLine split
 * the list into global options, command name and remaining arguments, answers version, help and
 * usage errors itself, and passes the rest to execute from inside an event loop. execute builds
 * the alerts, the file viewer and the AppDelegate, takes the controller through its start-up, then
 * runs the command with a CliContext that refers to them. The static commandName uses the same
 * parser, so a caller can learn which command is meant before any application object exists.
 */
#include "cli/CliRunner.h"

#include <algorithm>

#include "app/AppDelegate.h"
#include "cli/CliAlerts.h"
#include "cli/CliContext.h"
#include "cli/CliFileViewer.h"
#include "cli/ExitCode.h"
#include "platform/Log.h"
#include "platform/NativeFile.h"
#include "platform/NativePath.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>

#include <exception>

namespace tagmoor::cli {

QString CliRunner::helpText() const
{
    QString text = QStringLiteral(
        "usage: tagmoor-cli [OPTIONS] COMMAND [ARGS...]\n"
        "\n"
        "Views and edits the metadata of videos, audio files and photos; changed\n"
        "copies go into the storage folder.\n"
        "\n"
        "Options:\n"
        "  -h, --help      show this help; COMMAND --help shows a command's help\n"
        "  --version       show the version\n"
        "  --storage DIR   use DIR as the storage folder for this run (not stored)\n"
        "  --json          print results as JSON\n"
        "  --yes           answer confirmations with yes\n"
        "\n"
        "Commands:\n");
    // The longest name sets the column; a negative field width makes arg() pad on the right. With
    // names of 4 and 16 characters, the shorter one gets 12 spaces, so the summaries line up.
    int width = 0;
    for (const auto &command : m_registry.commands())
        width = std::max(width, int(command->name().size()));
    for (const auto &command : m_registry.commands())
        text += QStringLiteral("  %1  %2\n").arg(command->name(), -width).arg(command->summary());
    text += QStringLiteral(
        "\n"
        "Exit codes: 0 done, 1 usage error, 2 an alert stopped the command,\n"
        "3 internal failure. Alerts print \"alert: TITLE: TEXT\" on stderr.\n");
    return text;
}

int CliRunner::usageError(const QString &message)
{
    m_console.err(QStringLiteral("tagmoor-cli: %1\nTry 'tagmoor-cli --help' for more.\n").arg(message));
    return ExitUsage;
}

namespace {

// A command line split into global options, the command's name and its arguments.
struct CommandLine {
    GlobalOptions options;
    // Set only by a help flag ahead of the command's name; one after the name lands in rest, where
    // run looks for it.
    bool help = false;
    bool version = false;
    QString commandName;
    QStringList rest;
    QString error; // a usage error; the rest is then incomplete
};

// Takes --json, --yes and --storage on either side of the command's name, until a "--". The first
// word that is no option becomes the name; before it an unknown dash argument is an error, after
// it such arguments are left to the command. So "--json copy title-to-name --yes a.mov" gives json
// and yes, the name "copy" and the rest "title-to-name", "a.mov".
CommandLine parseCommandLine(const QStringList &arguments)
{
    CommandLine line;
    GlobalOptions &options = line.options;
    QString &commandName = line.commandName;
    QStringList &rest = line.rest;
    bool endOfOptions = false;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &arg = arguments.at(i);
        if (endOfOptions) {
            rest << arg;
        } else if (arg == QLatin1String("--")) {
            endOfOptions = true;
            rest << arg;
        } else if (arg == QLatin1String("--json")) {
            options.json = true;
        } else if (arg == QLatin1String("--yes")) {
            options.yes = true;
        } else if (arg == QLatin1String("--storage") || arg.startsWith(QLatin1String("--storage="))) {
            QString dir;
            // Cutting at the first "=" keeps later ones in the folder's name: "--storage=a=b"
            // gives "a=b". In the two-word form, ++i steps over the folder so that the loop does
            // not take it for the command's name.
            if (arg.contains(u'=')) {
                dir = arg.mid(arg.indexOf(u'=') + 1);
            } else {
                if (i + 1 >= arguments.size()) {
                    line.error = QStringLiteral("--storage needs a folder");
                    return line;
                }
                dir = arguments.at(++i);
            }
            // An empty storage means "not given" to execute, so "--storage=" has to be refused
            // here or it would silently fall back to the usual folder.
            if (dir.isEmpty()) {
                line.error = QStringLiteral("--storage needs a folder");
                return line;
            }
            options.storage = dir;
        } else if (commandName.isEmpty() && (arg == QLatin1String("--help") || arg == QLatin1String("-h"))) {
            // Parsing goes on after the flag, so "--help copy" still finds the name and run shows
            // the help of copy instead of the main help.
            line.help = true;
        } else if (commandName.isEmpty() && arg == QLatin1String("--version")) {
            line.version = true;
        } else if (commandName.isEmpty() && arg.startsWith(u'-')) {
            line.error = QStringLiteral("unknown option \"%1\"").arg(arg);
            return line;
        } else if (commandName.isEmpty()) {
            commandName = arg;
        } else {
            rest << arg;
        }
    }
    return line;
}

} // namespace

QString CliRunner::commandName(const QStringList &arguments)
{
    const CommandLine line = parseCommandLine(arguments);
    // A help flag after the name does not count here: "copy --help" still yields "copy".
    return line.error.isEmpty() && !line.version && !line.help ? line.commandName : QString();
}

int CliRunner::run(const QStringList &arguments, const CliPlatform &platform)
{
    // The parse error is handled before anything else, as the other fields are incomplete then.
    // After that version wins over help and over a command: "--version copy" prints the version
    // and runs nothing.
    CommandLine line = parseCommandLine(arguments);
    if (!line.error.isEmpty())
        return usageError(line.error);
    const GlobalOptions &options = line.options;
    const bool help = line.help;
    const bool version = line.version;
    const QString &commandName = line.commandName;
    QStringList &rest = line.rest;

    if (version) {
        m_console.out(QStringLiteral("tagmoor-cli %1\n").arg(QStringLiteral(TAGMOOR_VERSION)));
        return ExitDone;
    }
    if (help && commandName.isEmpty()) {
        m_console.out(helpText());
        return ExitDone;
    }
    if (commandName.isEmpty())
        return usageError(QStringLiteral("no command given"));
    CliCommand *command = m_registry.find(commandName);
    if (!command)
        return usageError(QStringLiteral("unknown command \"%1\"").arg(commandName));
    if (help || rest.contains(QStringLiteral("--help")) || rest.contains(QStringLiteral("-h"))) {
        m_console.out(command->help());
        return ExitDone;
    }
    // Only the first "--" goes, the one that ended the global options; a later one is an argument
    // like the others.
    rest.removeOne(QStringLiteral("--"));

    // Commands run inside an event loop, as in the window, so that workers
    // can hand their steps to the main thread.
    int code = ExitInternal;
    QEventLoop loop;
    // The zero timer fires only once exec() is serving events, so loop.quit() reaches a running
    // loop; a quit before exec() would have no effect and exec() would then not return. Capturing
    // locals by reference works because run stays blocked in exec() until the lambda is done.
    QTimer::singleShot(0, &loop, [&] {
        code = execute(*command, rest, options, platform);
        loop.quit();
    });
    loop.exec();
    return code;
}

int CliRunner::execute(CliCommand &command, const QStringList &arguments, const GlobalOptions &options,
                       const CliPlatform &platform)
{
    // Declared before the AppDelegate, so they are destroyed after it and the references it gets
    // through Services stay valid. The one CliAlerts object serves both as alerts and as open
    // panel.
    CliAlerts alerts(m_console, options.yes);
    CliFileViewer viewer(m_console);
    const Services services{platform.defaults, platform.fileDates, viewer, alerts, alerts,
                            platform.systemVersion, platform.homeDir, [] {}};
    try {
        AppDelegate app(services);
        // The override must be set ahead of the start-up calls below, since these make the storage
        // folder. The path is made absolute first.
        if (!options.storage.isEmpty())
            app.setStorageOverride(absolutePathOf(options.storage));
        app.awakeFromNib();
        app.applicationDidFinishLaunching();
        // Start-up made the folder if it could; a folder that is not there takes every output with it.
        if (!options.storage.isEmpty() && !pathStatus(app.storagelocation()).isFolder)
            return usageError(QStringLiteral("the storage folder \"%1\" cannot be made").arg(app.storagelocation()));
        const std::unique_ptr<OutputFormatter> output = OutputFormatter::create(m_console, options.json);
        CliContext context(app, m_console, *output, alerts, options);
        const int code = command.run(context, arguments);
        // Only ExitDone gives way to ExitAlert; a more specific code from the command, such as
        // ExitFailures, is kept.
        if (code == ExitDone && alerts.stopped())
            return ExitAlert;
        return code;
    } catch (const std::exception &e) {
        m_console.err(QStringLiteral("tagmoor-cli: internal failure: %1\n").arg(QString::fromLocal8Bit(e.what())));
    } catch (...) {
        m_console.err(QStringLiteral("tagmoor-cli: internal failure\n"));
    }
    // Reached only after one of the handlers above. They catch what start-up or the command
    // throws, so no such exception travels through the event loop in run.
    return ExitInternal;
}

} // namespace tagmoor::cli
