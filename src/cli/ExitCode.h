#pragma once

namespace tagmoor::cli {

// Exit codes of tagmoor-cli.
enum ExitCode : int {
    ExitDone = 0,
    ExitUsage = 1,    // the command line was wrong; a message says why
    ExitAlert = 2,    // an alert stopped the command
    ExitInternal = 3, // the command failed inside
    ExitFailures = 4, // some files could not be changed; each is reported with its reason
};

} // namespace tagmoor::cli
