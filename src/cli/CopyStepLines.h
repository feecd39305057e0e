#pragma once
// The report of a field copy: one line per file, or JSON objects.

#include <QList>
#include <QString>
#include <QStringList>

namespace tagmoor::cli {

class CliContext;

struct CopyStepLine {
    QString source;
    QString output;   // empty when nothing is (or would be) written
    QString value;
    QString replaced; // the value it takes the place of, when known
    QString error;
    QStringList notes; // a written output: what it could not carry
    bool written = false;
};

// Prints "SOURCE -> OUTPUT: VALUE (written|would write|skipped: reason)" per
// step (--json: objects), and "note: written in part: SOURCE: REASON" for each
// note of a written step; ExitFailures when any step has an error.
int printCopySteps(CliContext &context, const QList<CopyStepLine> &steps, bool dryRun);

} // namespace tagmoor::cli
