#pragma once
// What the metadata-writing commands of tagmoor-cli share: importing the
// paths with all their rows selected, showing the first record in its pane,
// and printing each output written.

#include "library/PaneFill.h"

#include <QList>
#include <QStringList>

namespace tagmoor {
class AppDelegate;
}

namespace tagmoor::cli {

class CliCommand;
class CliContext;

// Parsed "[--dry-run] [FLAG...] PATH...".
struct DryRunArguments {
    bool dryRun = false;
    QStringList flags;  // the other flags given, of those the command takes
    QStringList paths;  // absolute and clean
    QString error;      // the usage error; empty when the arguments are fine
    bool has(const QString &flag) const { return flags.contains(flag); }
};

// Parses "[--dry-run] [FLAG...] PATH..." where FLAG is one of otherFlags;
// noun names the paths in the errors ("no PATH given"). Every path must exist.
DryRunArguments parseDryRunArguments(const QStringList &arguments, const QString &noun = QStringLiteral("PATH"),
                                 const QStringList &otherFlags = {});

// Imports the paths and waits for the import; every row of the media table, in row order.
QList<int> importAndSelectAll(AppDelegate &app, const QStringList &paths);

// The first of paths that names neither a file nor a folder; empty when all exist.
// Commands that write copies refuse such a path up front instead of logging a
// failure and exiting as if done.
QString firstMissingPath(const QStringList &paths);
// Shows the record of the first row in its pane, as a selection in the window
// does; the pane it went to (None when there are no rows or no such pane).
library::PaneKind showFirstRow(AppDelegate &app, const QList<int> &rows);
// Waits for every write of the controller, then prints the outputs (text: one
// path a line; JSON: "outputs").
int finishWrites(CliContext &context);

// An absolute, clean path for a command-line argument.
QString absoluteArgument(const QString &argument);

} // namespace tagmoor::cli
