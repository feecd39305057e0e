/*
 * Hands the arguments to runCli() and returns its result.
 */
#include "cli/CliApplication.h"

int main(int argc, char **argv)
{
    return tagmoor::cli::runCli(argc, argv);
}
