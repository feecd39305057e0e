#pragma once
// Carries out a rename plan: each move without replacing, checked on disk
// before it counts; the moves that happened are written to the journal.

#include "batch/RenameJournal.h"
#include "batch/RenamePlan.h"

#include <atomic>
#include <functional>

namespace tagmoor::batch {

struct RenameOutcome {
    IKImageItemPtr item;
    QString from;
    QString to;     // the path the file has now (from when it did not move)
    bool ok = false;
    bool moved = false;
    QString error;
};

struct RenameReport {
    QList<RenameOutcome> outcomes; // one per plan step run, in plan order
    bool stopped = false;          // the stop flag ended the run early
    QString journalError;          // the journal could not be written
};

// Runs the plan; afterEach sees each outcome as it happens (the caller moves
// the record along). Stops before the next step once stop is set.
RenameReport runRenamePlan(const RenamePlan &plan, const RenameJournal &journal,
                           const std::function<void(const RenameOutcome &)> &afterEach = {},
                           const std::atomic_bool *stop = nullptr);

} // namespace tagmoor::batch
