/*
 * Copies one value of each file into another of its fields by driving the controller, then reports
 * the steps. The arguments are checked in full before the controller is touched; then the files
 * are imported and selected, and the resulting rows go to either a preview or the real copy. Both
 * return the same kind of step, so a single conversion to CopyStepLine and one call of
 * printCopySteps serve both.
 */
#include "cli/CopyCommand.h"

#include "app/AppDelegate.h"
#include "cli/CliContext.h"
#include "cli/CopyStepLines.h"
#include "cli/MetadataCommandSupport.h"


namespace tagmoor::cli {

QString CopyCommand::summary() const { return QStringLiteral("copy a value of each file into another field"); }

QString CopyCommand::usage() const
{
    return QStringLiteral("title-to-name|name-to-title|camera-date-to-file-dates|created-date-to-camera-date "
                          "[--dry-run] PATH...");
}

QString CopyCommand::help() const
{
    return QStringLiteral(
        "usage: tagmoor-cli copy KIND [--dry-run] PATH...\n"
        "\n"
        "Writes a new file per PATH into the storage folder:\n"
        "  title-to-name                the title as the file name (\"Holiday.mov\"; a\n"
        "                               second \"Holiday\" gets \"Holiday 2.mov\"); the\n"
        "                               file dates are kept; untitled files are skipped\n"
        "  name-to-title                the file name (without extension) as the title,\n"
        "                               in place of every title item\n"
        "  camera-date-to-file-dates    the camera date as creation and modification date\n"
        "  created-date-to-camera-date  the file's creation date as the camera date (on\n"
        "                               Linux a copied file was created when it was\n"
        "                               copied: check with --dry-run first)\n"
        "One line per file: \"SOURCE -> OUTPUT: VALUE (written|would write|skipped: reason)\".\n"
        "--dry-run writes nothing. No source and no existing output of another file is\n"
        "ever written over. Exit code 4 when a file could not be written.\n");
}

int CopyCommand::run(CliContext &context, const QStringList &arguments)
{
    if (arguments.isEmpty())
        return context.usageError(*this, QStringLiteral("no KIND given"));
    // An unknown KIND gives an empty optional, which becomes a usage error before any file is
    // imported.
    const std::optional<batch::MediaCopy> copy = batch::mediaCopyNamed(arguments.first());
    if (!copy)
        return context.usageError(*this, QStringLiteral("no copy \"%1\"").arg(arguments.first()));
    // mid(1) drops KIND, so the parser shared with dates-from-names sees only --dry-run and the
    // paths.
    const DryRunArguments args = parseDryRunArguments(arguments.mid(1));
    if (!args.error.isEmpty())
        return context.usageError(*this, args.error);
    const bool dryRun = args.dryRun;

    AppDelegate &app = context.app();
    const QList<int> rows = importAndSelectAll(app, args.paths);
    // The same rows go to both calls; dryRun alone decides between planning and writing.
    const QList<batch::FieldCopyStep> steps = dryRun ? app.previewMediaCopy(*copy, rows) : app.runMediaCopy(*copy, rows);
    QList<CopyStepLine> lines;
    // Reduces each controller step to plain strings and flags, so the printing code needs no batch
    // types. The source path comes from the step's record.
    for (const batch::FieldCopyStep &step : steps)
        lines << CopyStepLine{step.record->filePath(), step.output, step.value, step.replaced, step.error, step.notes,
                              step.written};
    return printCopySteps(context, lines, dryRun);
}

} // namespace tagmoor::cli
