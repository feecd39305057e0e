/*
 * Carries out the steps of a rename plan one after another on the calling thread. carryOut turns a
 * step into an outcome and, for a confirmed move, adds an entry to the list that runRenamePlan
 * owns. The callback gets each outcome before the next step begins. The journal is written once,
 * after the loop, so a run that was stopped early still records the moves it made.
 */
#include "batch/RenameRun.h"

#include "batch/NoReplaceMove.h"
#include "platform/NativePath.h"

#include <QFile>

#include <sys/stat.h>

namespace tagmoor::batch {

namespace {

bool exists(const QString &path)
{
    struct stat st;
    return ::lstat(encodePath(path).constData(), &st) == 0;
}

RenameOutcome carryOut(const RenameStep &step, QList<JournalEntry> *moves)
{
    // The outcome starts as a failure with the file at its old path; a confirmed move changes that
    // at the end.
    RenameOutcome outcome{step.item, step.from, step.from, false, false, step.error};
    if (!step.error.isEmpty())
        return outcome;
    // A step that keeps its name succeeds with moved left false, so it gets no journal entry.
    if (!step.moves()) {
        outcome.ok = true;
        return outcome;
    }
    const MoveOutcome moved = moveWithoutReplacing(step.from, step.to);
    if (!moved.moved()) {
        outcome.error = moved.status == MoveOutcome::TargetExists
                            ? QStringLiteral("a file named \"%1\" appeared meanwhile").arg(step.to)
                            : moved.error;
        return outcome;
    }
    if (!exists(step.to) || exists(step.from)) {
        outcome.error = QStringLiteral("the file is not at its new name after the move");
        return outcome;
    }
    // describe reads the new path, so it has to follow the move.
    JournalEntry entry;
    if (RenameJournal::describe(step.from, step.to, &entry))
        moves->append(entry);
    outcome.to = step.to;
    outcome.ok = outcome.moved = true;
    return outcome;
}

} // namespace

RenameReport runRenamePlan(const RenamePlan &plan, const RenameJournal &journal,
                           const std::function<void(const RenameOutcome &)> &afterEach, const std::atomic_bool *stop)
{
    RenameReport report;
    QList<JournalEntry> moves;
    for (const RenameStep &step : plan) {
        // The flag is read between steps, so a move under way is finished and reported; the steps
        // after it get no outcome.
        if (stop && stop->load()) {
            report.stopped = true;
            break;
        }
        report.outcomes << carryOut(step, &moves);
        if (afterEach)
            afterEach(report.outcomes.back());
    }
    // A run that moved nothing keeps the journal of the run before it.
    if (!moves.isEmpty())
        journal.record(moves, &report.journalError);
    return report;
}

} // namespace tagmoor::batch
