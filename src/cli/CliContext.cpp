/*
 * Reports usage errors and lets a command wait for a worker thread while the waiting thread's
 * events are still served.
 */
#include "cli/CliContext.h"

#include "cli/CliCommand.h"
#include "cli/ExitCode.h"
#include "platform/MainThread.h"

#include <QEventLoop>
#include <QPointer>
#include <QThread>

namespace tagmoor::cli {

int CliContext::usageError(const CliCommand &command, const QString &message)
{
    m_console.err(QStringLiteral("tagmoor-cli %1: %2\nusage: tagmoor-cli %1 %3\n"
                                 "Try 'tagmoor-cli %1 --help' for more.\n")
                      .arg(command.name(), message, command.usage()));
    return ExitUsage;
}

void CliContext::runInWorker(std::function<void()> work)
{
    waitFor(MainThread::startWorker(std::move(work)));
}

void CliContext::waitFor(QThread *thread)
{
    if (!thread)
        return;
    QPointer<QThread> watched(thread);
    QEventLoop loop;
    // Connected before the isFinished test: a thread that ends after the test leaves a queued quit
    // for exec to handle, where a later connection could miss the signal and wait forever.
    QObject::connect(thread, &QThread::finished, &loop, &QEventLoop::quit);
    if (watched && !watched->isFinished())
        loop.exec();
}

} // namespace tagmoor::cli
