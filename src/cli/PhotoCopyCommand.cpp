// tagmoor-cli photo copy KIND [--dry-run] PATH...: the field copies of photos.
#include "app/AppDelegate.h"
#include "cli/CliContext.h"
#include "cli/CopyStepLines.h"
#include "cli/MetadataCommandSupport.h"
#include "cli/PhotoCommand.h"


namespace tagmoor::cli {

// KIND has to be the first argument, since it is looked up before the options are read:
// "--dry-run" in front of it would be taken for the name of a copy. After it, the flag may stand
// before, between or behind the paths.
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

    // The application object is not touched until the arguments and paths have passed, so a usage
    // error leaves no photo added.
    AppDelegate &app = context.app();
    addPhotosAndSelectAll(app, paths);
    // A dry run still adds and selects the photos; the flag goes both to the action and to the
    // printing, so that the two agree.
    const QList<photos::PhotoCopyStep> steps = app.runPhotoCopy(*copy, dryRun);
    QList<CopyStepLine> lines;
    for (const photos::PhotoCopyStep &step : steps)
        lines << CopyStepLine{step.source, step.output, step.value, {}, step.error, step.written};
    return printCopySteps(context, lines, dryRun);
}

} // namespace tagmoor::cli
