/*
 * Reports copy steps and derives the exit code from them. One pass builds both the text and the
 * JSON array, and the --json option picks which of them goes to standard output. Notes are printed
 * to standard error during the pass, so they come ahead of the report and stay out of the JSON.
 */
#include "cli/CopyStepLines.h"

#include "cli/CliContext.h"
#include "cli/ExitCode.h"
#include "cli/JsonText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace tagmoor::cli {

int printCopySteps(CliContext &context, const QList<CopyStepLine> &steps, bool dryRun)
{
    int failures = 0;
    QString text;
    QJsonArray array;
    for (const CopyStepLine &step : steps) {
        // The bool adds 0 or 1. An error also outranks dryRun below, so a failing step reads
        // "skipped" in a preview too.
        failures += !step.error.isEmpty();
        const QString outcome = !step.error.isEmpty() ? QStringLiteral("skipped: ") + step.error
                                : dryRun              ? QStringLiteral("would write")
                                                      : QStringLiteral("written");
        // Value "B" over "A" prints "B in place of A"; an equal or unknown old value prints just
        // "B".
        const QString value = step.replaced.isEmpty() || step.replaced == step.value
                                  ? step.value
                                  : QStringLiteral("%1 in place of %2").arg(step.value, step.replaced);
        // One arg() call with four strings fills the markers in a single pass, so a "%2" inside a
        // file name is left alone.
        text += QStringLiteral("%1 -> %2: %3 (%4)\n")
                    .arg(step.source, step.output.isEmpty() ? QStringLiteral("(none)") : step.output, value, outcome);
        QJsonObject object{{QStringLiteral("source"), step.source},
                           {QStringLiteral("value"), step.value},
                           {QStringLiteral("written"), step.written}};
        if (!step.replaced.isEmpty())
            object.insert(QStringLiteral("replaces"), step.replaced);
        if (!step.output.isEmpty())
            object.insert(QStringLiteral("output"), step.output);
        if (!step.error.isEmpty())
            object.insert(QStringLiteral("error"), step.error);
        if (!step.notes.isEmpty())
            object.insert(QStringLiteral("notes"), QJsonArray::fromStringList(step.notes));
        array.append(object);
        for (const QString &note : step.notes)
            context.console().err(QStringLiteral("note: written in part: %1: %2\n").arg(step.source, note));
    }
    if (context.options().json)
        context.console().out(jsonText(array));
    else
        context.console().out(text);
    // One failed step is enough for ExitFailures, even when others were written.
    return failures > 0 ? ExitFailures : ExitDone;
}

} // namespace tagmoor::cli
