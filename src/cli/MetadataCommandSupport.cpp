#include "cli/MetadataCommandSupport.h"

#include "app/AppDelegate.h"
#include "cli/CliContext.h"
#include "cli/ExitCode.h"
#include "platform/NativeFile.h"
#include "writers/WriteTracker.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

namespace tagmoor::cli {

QList<int> importAndSelectAll(AppDelegate &app, const QStringList &paths)
{
    app.importMediaItemsThreader(paths);
    // The rows are counted only after the import has ended; counting earlier could miss some.
    app.media().waitForImports();
    QList<int> rows;
    for (int row = 0; row < app.media().model().rowCount(); ++row)
        rows << row;
    return rows;
}

QString firstMissingPath(const QStringList &paths)
{
    for (const QString &path : paths)
        if (!pathStatus(path).exists)
            return path;
    return {};
}

DryRunArguments parseDryRunArguments(const QStringList &arguments, const QString &noun, const QStringList &otherFlags)
{
    DryRunArguments parsed;
    for (const QString &arg : arguments) {
        if (arg == QLatin1String("--dry-run")) {
            parsed.dryRun = true;
        } else if (otherFlags.contains(arg)) {
            parsed.flags << arg;
        } else if (arg.startsWith(QLatin1String("--"))) {
            parsed.error = QStringLiteral("unknown option \"%1\"").arg(arg);
            return parsed;
        } else {
            parsed.paths << absoluteArgument(arg);
        }
    }
    if (parsed.paths.isEmpty())
        parsed.error = QStringLiteral("no %1 given").arg(noun);
    else if (const QString missing = firstMissingPath(parsed.paths); !missing.isEmpty())
        parsed.error = QStringLiteral("no such file or folder \"%1\"").arg(missing);
    return parsed;
}

library::PaneKind showFirstRow(AppDelegate &app, const QList<int> &rows)
{
    const QList<IKImageItemPtr> first = app.media().model().recordsAt(rows.mid(0, 1));
    // With no row to show, no view is touched.
    if (first.isEmpty())
        return library::PaneKind::None;
    const library::PaneKind pane = library::paneForRecord(*first.first());
    if (pane == library::PaneKind::Audio)
        app.ShowAudioViewWithItem(first.first());
    else if (pane == library::PaneKind::Video)
        app.ShowVideoViewWithItem(first.first());
    return pane;
}

int finishWrites(CliContext &context)
{
    AppDelegate &app = context.app();
    // Outputs, notes and failures are complete only once the writes have ended, so this must come
    // before reading them.
    app.waitForWrites();
    const QStringList outputs = app.writtenOutputs();
    QJsonArray array;
    for (const QString &path : outputs)
        array.append(path);
    // Notes go to standard error only; they do not affect the exit code.
    for (const writers::WriteFailure &n : app.writeNotes())
        context.console().err(QStringLiteral("note: written in part: %1: %2\n").arg(n.source, n.reason));
    const QList<writers::WriteFailure> failures = app.writeFailures();
    QJsonArray failed;
    for (const writers::WriteFailure &f : failures) {
        failed.append(QJsonObject{{QStringLiteral("source"), f.source}, {QStringLiteral("reason"), f.reason}});
        // The message names the output when a failure has no source, while the JSON entry keeps
        // the empty source.
        context.console().err(QStringLiteral("not written: %1: %2\n").arg(f.source.isEmpty() ? f.output : f.source, f.reason));
    }
    if (context.options().json) {
        OutputRecord record;
        record.add(QStringLiteral("outputs"), array);
        // The failures key is present only when something failed; outputs is always there, if need
        // be as an empty array.
        if (!failures.isEmpty())
            record.add(QStringLiteral("failures"), failed);
        context.output().write(record);
    } else {
        for (const QString &path : outputs)
            context.console().out(path + QLatin1Char('\n'));
    }
    return failures.isEmpty() ? ExitDone : ExitFailures;
}

// Works on the text alone, so the path need not exist and links are not resolved: "a/../b.mov" in
// /tmp becomes /tmp/b.mov.
QString absoluteArgument(const QString &argument)
{
    return QDir::cleanPath(QDir::current().absoluteFilePath(argument));
}

} // namespace tagmoor::cli
