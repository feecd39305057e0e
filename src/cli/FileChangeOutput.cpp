/*
 * Reports a batch of finished file changes, as one JSON record or one text line per change, and
 * folds their ok flags into the exit code that the calling command returns.
 */
#include "cli/FileChangeOutput.h"

#include "cli/CliContext.h"
#include "cli/ExitCode.h"

namespace tagmoor::cli {

int printFileChanges(CliContext &context, const QList<FileChange> &changes)
{
    bool allOk = true;
    for (const FileChange &change : changes) {
        // One failure settles the exit code, but the loop goes on so that the changes after it are
        // still printed.
        allOk = allOk && change.ok;
        if (context.options().json) {
            OutputRecord record;
            for (auto it = change.extra.begin(); it != change.extra.end(); ++it)
                record.add(it.key(), it.value());
            record.add(QStringLiteral("from"), change.from)
                .add(QStringLiteral("to"), change.to)
                .add(QStringLiteral("ok"), change.ok)
                .add(QStringLiteral("error"), change.ok ? QJsonValue(QJsonValue::Null) : QJsonValue(change.error));
            context.output().write(record);
            continue;
        }
        const QString line = change.label + change.from + QStringLiteral(" -> ") + change.to;
        if (change.ok)
            context.console().out(line + u'\n');
        else
            context.console().err(line + QStringLiteral(": ") + change.error + u'\n');
    }
    // An empty list leaves allOk true and so counts as done.
    return allOk ? ExitDone : ExitFailures;
}

} // namespace tagmoor::cli
