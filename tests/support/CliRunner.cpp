/*
 * Runs the command-line program as a child process whose home, config and state variables point
 * into the caller's temporary folder, then returns its exit code and both output streams.
 */
#include "support/CliRunner.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace testsupport {

CliRun runCli(const QTemporaryDir &home, const QStringList &arguments)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_STATE_HOME"), home.path() + QStringLiteral("/state"));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(TAGMOOR_BUILD_DIR "/src/cli/tagmoor-cli"), arguments);
    // Also false when the program never started; the default result then carries code -1.
    if (!process.waitForFinished(60000))
        return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardOutput(),
            QString::fromUtf8(process.readAllStandardError())};
}

} // namespace testsupport
