#pragma once
// How the batch commands of tagmoor-cli report each file: "OLD -> NEW" lines
// (a failure adds ": REASON" and goes to standard error), or with --json one
// object per file with from, to, ok and error (and the command's own keys).

#include <QJsonObject>
#include <QList>
#include <QString>

namespace tagmoor::cli {

class CliContext;

struct FileChange {
    QString from;
    QString to;
    bool ok = true;
    QString error;
    QString label;      // text output: a prefix such as the file ("clip.mov: "); empty for none
    QJsonObject extra;  // JSON output: more keys (file, output)
};

// Prints every change; ExitDone when all are ok, else ExitFailures.
int printFileChanges(CliContext &context, const QList<FileChange> &changes);

} // namespace tagmoor::cli
