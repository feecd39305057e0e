#pragma once
// tagmoor-cli photo properties [--json] PATH...: the type, image count and
// property dictionary of image 0 of each photo (a sub-command of PhotoCommand).

#include "cli/Console.h"

#include <QStringList>
#include <QTextStream>

namespace tagmoor::cli {

class CliContext;

// Prints each path's properties (readable text, or one JSON array with --json).
// Returns 0 when every file was read, 1 without paths, 2 when a file is no readable image.
int runPhotoPropertiesCommand(const QStringList &paths, bool json, QTextStream &out, QTextStream &err);
// The same on the command's console; returns the exit code (ExitCode).
int printPhotoProperties(Console &console, const QStringList &paths, bool json);

} // namespace tagmoor::cli
