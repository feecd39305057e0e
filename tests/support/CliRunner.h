#pragma once
// Runs the built tagmoor-cli program with its own home, config and state folders.

#include <QByteArray>
#include <QString>
#include <QStringList>

class QTemporaryDir;

namespace testsupport {

struct CliRun {
    int code = -1; // -1: did not start, crashed or timed out
    QByteArray out;
    QString err;

    QString outText() const { return QString::fromUtf8(out); }
};

// tagmoor-cli with arguments; HOME, XDG_CONFIG_HOME and XDG_STATE_HOME lie in home.
CliRun runCli(const QTemporaryDir &home, const QStringList &arguments);
// As runCli, with the files the program writes limited to maxFileBytes: a write
// beyond fails (EFBIG) instead of stopping the program, as a full disk would.
CliRun runCliWithFileSizeLimit(const QTemporaryDir &home, qint64 maxFileBytes, const QStringList &arguments);
// As runCli, killed (SIGKILL) after killAfterMs milliseconds unless it ended before.
CliRun runCliKilledAfter(const QTemporaryDir &home, int killAfterMs, const QStringList &arguments);
// As runCli, with arguments given as the bytes the program receives (names that are not UTF-8).
CliRun runCliWithBytes(const QTemporaryDir &home, const QList<QByteArray> &arguments);

} // namespace testsupport
