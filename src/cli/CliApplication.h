#pragma once

namespace tagmoor::cli {

// Parses the command line, runs one command and returns its exit code:
// 0 done, 1 usage error, 2 an alert stopped the command, 3 internal failure.
int runCli(int argc, char **argv);

} // namespace tagmoor::cli
