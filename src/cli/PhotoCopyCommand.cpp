// tagmoor-cli photo copy KIND [--dry-run] PATH...: the field copies of photos.
#include "app/AppDelegate.h"
#include "cli/CliContext.h"
#include "cli/ExitCode.h"
#include "cli/MetadataCommandSupport.h"
#include "cli/PhotoCommand.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace tagmoor::cli {

int runPhotoCopy(CliContext &context, const CliCommand &command, const QStringList &arguments)
{
    if (arguments.isEmpty())
        return context.usageError(command, QStringLiteral("copy needs a KIND"));
    const std::optional<photos::PhotoCopy> copy = photos::photoCopyNamed(arguments.first());
    if (!copy)
        return context.usageError(command, QStringLiteral("no copy \"%1\"").arg(arguments.first()));
    bool dryRun = false;
    QStringList paths;
    for (const QString &arg : arguments.mid(1)) {
        if (arg == QLatin1String("--dry-run"))
            dryRun = true;
        else if (arg.startsWith(QLatin1String("--")))
            return context.usageError(command, QStringLiteral("unknown option \"%1\"").arg(arg));
        else
            paths << absoluteArgument(arg);
    }
    if (paths.isEmpty())
        return context.usageError(command, QStringLiteral("no PATH given"));
    if (const QString missing = firstMissingPath(paths); !missing.isEmpty())
        return context.usageError(command, QStringLiteral("no such file or folder \"%1\"").arg(missing));

    AppDelegate &app = context.app();
    addPhotosAndSelectAll(app, paths);
    const QList<photos::PhotoCopyStep> steps = app.runPhotoCopy(*copy, dryRun);
    int failures = 0;
    QString text;
    QJsonArray array;
    for (const photos::PhotoCopyStep &step : steps) {
        failures += !step.error.isEmpty();
        const QString outcome = !step.error.isEmpty() ? QStringLiteral("skipped: ") + step.error
                                : dryRun              ? QStringLiteral("would write")
                                                      : QStringLiteral("written");
        text += QStringLiteral("%1 -> %2: %3 (%4)\n")
                    .arg(step.source, step.output.isEmpty() ? QStringLiteral("(none)") : step.output, step.value,
                         outcome);
        QJsonObject object{{QStringLiteral("source"), step.source},
                           {QStringLiteral("value"), step.value},
                           {QStringLiteral("written"), step.written}};
        if (!step.output.isEmpty())
            object.insert(QStringLiteral("output"), step.output);
        if (!step.error.isEmpty())
            object.insert(QStringLiteral("error"), step.error);
        array.append(object);
    }
    if (context.options().json)
        context.console().out(QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Indented)));
    else
        context.console().out(text);
    return failures > 0 ? ExitFailures : ExitDone;
}

} // namespace tagmoor::cli
