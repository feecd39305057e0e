#pragma once

namespace tagmoor::cli {

// Exit codes of tagmoor-cli.
enum ExitCode : int {
    ExitDone = 0,
    ExitUsage = 1,    // the command line was wrong; a message says why
    ExitAlert = 2,    // an alert stopped the command
    ExitInternal = 3, // the command failed inside
    ExitNotWritten = 4, // some files could not be written; a message per file says why
};

} // namespace tagmoor::cli
