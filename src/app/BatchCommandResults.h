#pragma once
// Status-bar results of the batch commands.

#include "app/Command.h"
#include "batch/DateResult.h"
#include "batch/RenameJournal.h"

namespace tagmoor::results {

CommandResult renameUndone(const QList<batch::UndoStep> &steps);
CommandResult datesWritten(const QList<batch::DateResult> &results);

} // namespace tagmoor::results
