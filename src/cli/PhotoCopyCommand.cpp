// tagmoor-cli photo copy KIND [--dry-run] PATH...: the field copies of photos.
#include "app/AppDelegate.h"
#include "cli/CliContext.h"
#include "cli/CopyStepLines.h"
#include "cli/MetadataCommandSupport.h"
#include "cli/PhotoCommand.h"


namespace tagmoor::cli {

int runPhotoCopy(CliContext &context, const CliCommand &command, const QStringList &arguments)
{
    if (arguments.isEmpty())
        return context.usageError(command, QStringLiteral("copy needs a KIND"));
    // KIND is taken from the first argument before options are parsed, so "--dry-run" has to
    // follow it.
    const std::optional<photos::PhotoCopy> copy = photos::photoCopyNamed(arguments.first());
    if (!copy)
        return context.usageError(command, QStringLiteral("no copy \"%1\"").arg(arguments.first()));
    const DryRunArguments args = parseDryRunArguments(arguments.mid(1));
    if (!args.error.isEmpty())
        return context.usageError(command, args.error);
    const bool dryRun = args.dryRun;

    AppDelegate &app = context.app();
    addPhotosAndSelectAll(app, args.paths);
    // A dry run adds and selects the photos as well; the flag goes to the app, which does the
    // copying, and again to the printing below.
    const QList<photos::PhotoCopyStep> steps = app.runPhotoCopy(*copy, dryRun);
    QList<CopyStepLine> lines;
    // Filled by position, so the order must match the members of CopyStepLine; the two empty
    // braces are members that get no value from a photo step.
    for (const photos::PhotoCopyStep &step : steps)
        lines << CopyStepLine{step.source, step.output, step.value, {}, step.error, {}, step.written};
    return printCopySteps(context, lines, dryRun);
}

} // namespace tagmoor::cli
