#pragma once
// What a command runs with: the started controller, the console, the output
// formatter, the global options and the command-line alerts.

#include "cli/CliAlerts.h"
#include "cli/Console.h"
#include "cli/OutputFormatter.h"

#include <functional>

class QThread;

namespace tagmoor {
class AppDelegate;
}

namespace tagmoor::cli {

class CliCommand;

struct GlobalOptions {
    bool json = false;
    bool yes = false;
    QString storage; // --storage DIR, empty when not given
};

class CliContext
{
public:
    CliContext(AppDelegate &app, Console &console, OutputFormatter &output, CliAlerts &alerts,
               const GlobalOptions &options)
        : m_app(app), m_console(console), m_output(output), m_alerts(alerts), m_options(options)
    {
    }

    AppDelegate &app() { return m_app; }
    Console &console() { return m_console; }
    OutputFormatter &output() { return m_output; }
    CliAlerts &alerts() { return m_alerts; }
    const GlobalOptions &options() const { return m_options; }

    // Prints "tagmoor-cli COMMAND: MESSAGE" and the command's usage on stderr; returns ExitUsage.
    int usageError(const CliCommand &command, const QString &message);
    // Runs work on a new thread, serving the main thread's event loop (so the
    // worker's hand-offs run) until it ends.
    void runInWorker(std::function<void()> work);
    // Serves the event loop until thread has finished.
    void waitFor(QThread *thread);

private:
    AppDelegate &m_app;
    Console &m_console;
    OutputFormatter &m_output;
    CliAlerts &m_alerts;
    const GlobalOptions &m_options;
};

} // namespace tagmoor::cli
