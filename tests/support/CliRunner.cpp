/*
 * Starts tagmoor-cli in a child process, waits for it to end and hands back its exit code and
 * output. The public functions all go through runProgram(), which sets the environment and applies
 * the limits they pass; the byte variant puts /bin/sh in between. No state is kept here between
 * calls, but what the program leaves under home is there for the next run given the same folder.
 */
#include "support/CliRunner.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>

namespace testsupport {

namespace {

const QString kProgram = QStringLiteral(TAGMOOR_BUILD_DIR "/src/cli/tagmoor-cli");

struct Limits {
    qint64 maxFileBytes = -1; // no limit
    int killAfterMs = -1;     // runs to its end
};

CliRun runProgram(const QTemporaryDir &home, const QString &program, const QStringList &arguments,
                  const Limits &limits = {})
{
    const qint64 maxFileBytes = limits.maxFileBytes;
    QProcess process;
    if (maxFileBytes >= 0) {
        // Runs in the child between fork and exec. An ignored signal stays ignored across exec, so
        // a write past the limit returns EFBIG instead of SIGXFSZ ending the program.
        process.setChildProcessModifier([maxFileBytes] {
            std::signal(SIGXFSZ, SIG_IGN);
            const struct rlimit limit {rlim_t(maxFileBytes), rlim_t(maxFileBytes)};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        });
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_STATE_HOME"), home.path() + QStringLiteral("/state"));
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    if (limits.killAfterMs >= 0 && !process.waitForFinished(limits.killAfterMs))
        process.kill();
    if (!process.waitForFinished(60000))
        return {};
    // A program ended by a signal reports -1 too, but its output up to then is kept.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardOutput(),
            QString::fromUtf8(process.readAllStandardError())};
}

} // namespace

CliRun runCli(const QTemporaryDir &home, const QStringList &arguments)
{
    return runProgram(home, kProgram, arguments);
}

CliRun runCliWithFileSizeLimit(const QTemporaryDir &home, qint64 maxFileBytes, const QStringList &arguments)
{
    return runProgram(home, kProgram, arguments, {maxFileBytes, -1});
}

CliRun runCliKilledAfter(const QTemporaryDir &home, int killAfterMs, const QStringList &arguments)
{
    return runProgram(home, kProgram, arguments, {-1, killAfterMs});
}

CliRun runCliWithBytes(const QTemporaryDir &home, const QList<QByteArray> &arguments)
{
    // QProcess passes arguments as UTF-8: each goes as printf %b escapes that
    // the shell turns back into its bytes.
    QStringList escaped{QStringLiteral("-c"),
                        QStringLiteral("program=$1; shift; n=$#; while [ $n -gt 0 ]; do "
                                       "a=$(printf '%bx' \"$1\"); shift; set -- \"$@\" \"${a%x}\"; n=$((n - 1)); "
                                       "done; exec \"$program\" \"$@\""),
                        QStringLiteral("sh"), kProgram};
    // Each pass of the script decodes the first argument and moves it to the end, so n passes
    // restore the order. The added x keeps $(...) from stripping trailing newlines.
    for (const QByteArray &argument : arguments) {
        QString text;
        // Three octal digits per byte, so a digit that follows is not absorbed: 0xE9 goes as
        // \0351.
        for (const char byte : argument)
            text += QStringLiteral("\\0%1").arg(uint(uchar(byte)), 3, 8, QLatin1Char('0'));
        escaped << text;
    }
    return runProgram(home, QStringLiteral("/bin/sh"), escaped);
}

} // namespace testsupport
