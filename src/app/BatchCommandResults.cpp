/*
 * Turns the per-file outcomes of a batch undo or date change into one status result. A single
 * failed file makes the whole result a failure, with the names and reasons appended.
 */
#include "app/BatchCommandResults.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace tagmoor::results {

namespace {

QString tr(const char *text) { return QCoreApplication::translate("Command", text); }

} // namespace

CommandResult renameUndone(const QList<batch::UndoStep> &steps)
{
    // An empty list means there was nothing to undo, which is reported as skipped and not as a
    // failure.
    if (steps.isEmpty())
        return CommandResult::skipped(tr("No rename to undo"));
    QStringList refused;
    for (const batch::UndoStep &step : steps)
        if (!step.ok())
            refused << QFileInfo(step.from).fileName() + QStringLiteral(": ") + step.error;
    // The joined names are inserted by the last arg call, so a file name containing %1 is not
    // mistaken for a placeholder.
    if (!refused.isEmpty())
        return CommandResult::failed(tr("%1 of %2 file(s) keep their new names: %3")
                                         .arg(refused.size())
                                         .arg(steps.size())
                                         .arg(refused.join(QStringLiteral("; "))));
    return CommandResult::done(tr("%1 file(s) got their names back").arg(steps.size()));
}

CommandResult datesWritten(const QList<batch::DateResult> &results)
{
    QStringList failed;
    for (const batch::DateResult &r : results)
        if (!r.ok)
            failed << QFileInfo(r.file).fileName() + QStringLiteral(": ") + r.error;
    // Three results with one failure give "2 of 3 file(s) written", followed by that file's error.
    // An empty list counts as done, with 0 of 0.
    const QString written = tr("%1 of %2 file(s) written").arg(results.size() - failed.size()).arg(results.size());
    if (!failed.isEmpty())
        return CommandResult::failed(written + QStringLiteral("; ") + failed.join(QStringLiteral("; ")));
    return CommandResult::done(written);
}

} // namespace tagmoor::results
