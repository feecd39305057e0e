/*
 * Turns the command line into the state of the rename window and then triggers the app's own
 * actions, so new names are worked out there and not here. Once the arguments are read there are
 * three ways through: undo, which returns before the window is shown; a dry run, which asks for a
 * preview and closes the window; and the real run, which waits for the rename and reads its
 * report. Each ends as FileChange entries handed to printFileChanges, whose result is the exit
 * code. The controls must be set before the preview or the save, since both calls receive just the
 * rows.
 */
#include "cli/RenameCommand.h"

#include "app/AppDelegate.h"
#include "cli/CliContext.h"
#include "cli/ExitCode.h"
#include "cli/FileChangeOutput.h"
#include "cli/MetadataCommandSupport.h"

namespace tagmoor::cli {

QString RenameCommand::summary() const { return QStringLiteral("rename files from custom text or metadata tags"); }

QString RenameCommand::usage() const
{
    return QStringLiteral("(--text TEXT | --template T | --tag TAG...) [--position begin|end] [--number] "
                          "[--date-format FMT] [--replace-invalid] [--dry-run] PATH... | --undo");
}

QString RenameCommand::help() const
{
    return QStringLiteral(
        "usage: tagmoor-cli rename (--text TEXT | --template T | --tag TAG...) [--position begin|end]\n"
        "                          [--number] [--date-format FMT] [--replace-invalid] [--dry-run] PATH...\n"
        "       tagmoor-cli rename --undo\n"
        "\n"
        "Renames each PATH in its folder, as the rename window does, and prints\n"
        "\"OLD -> NEW\" per file. --text gives every file TEXT; --template builds each\n"
        "name from tags such as \"{Title} {Existing File Name}\"; --tag inserts a tag\n"
        "(Title, Artist, Description, Copyright, Dimensions, Keywords, Camera Make,\n"
        "Camera Model, Camera Date) into the template at --position (default begin).\n"
        "--number appends the sequence number (000001, ...). --date-format is one of\n"
        "the window's camera date formats (\"YYYY_MM_DD HH.MM.ss\", ...).\n"
        "--replace-invalid also replaces \\ : * ? \" < > | (for FAT and SMB shares).\n"
        "A name that is taken gets the next free number (\"Trip 2\"); no file is ever\n"
        "replaced. --dry-run prints the plan and moves nothing. --undo moves the files\n"
        "of the last run back, except those changed since.\n"
        "Exit code 4 when a file could not be renamed.\n");
}

namespace {

// Maps the option word to the title that the position control is asked to select. Another word,
// such as "middle", gives a null string; run passes it to selectTitle and turns a refusal there
// into the usage error.
QString positionTitle(const QString &value)
{
    if (value == QLatin1String("begin"))
        return QStringLiteral("the beginning of filename");
    if (value == QLatin1String("end"))
        return QStringLiteral("the end of filename");
    return {};
}

// Undo steps go through the same printer as a normal run, so both share one output form and one
// rule for the exit code.
int printUndo(CliContext &context, const QList<batch::UndoStep> &steps)
{
    QList<FileChange> changes;
    for (const batch::UndoStep &step : steps)
        changes.append({step.from, step.to, step.ok(), step.error, {}, {}});
    return printFileChanges(context, changes);
}

} // namespace

int RenameCommand::run(CliContext &context, const QStringList &arguments)
{
    AppDelegate &app = context.app();
    // Optionals keep "not given" apart from "given but empty": --text "" still counts as text
    // mode.
    std::optional<QString> text, nameTemplate;
    QStringList tagsToInsert, paths;
    QString position = QStringLiteral("begin"), dateFormat;
    bool number = false, replaceInvalid = false, dryRun = false, undo = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &arg = arguments[i];
        const bool takesValue = arg == QLatin1String("--text") || arg == QLatin1String("--template")
                             || arg == QLatin1String("--tag") || arg == QLatin1String("--position")
                             || arg == QLatin1String("--date-format");
        // Checked once ahead of the chain below, so that each ++i there stays in range. The next
        // argument is taken as the value whatever it looks like: "--text --number" sets the text
        // to "--number".
        if (takesValue && i + 1 >= arguments.size())
            return context.usageError(*this, QStringLiteral("%1 needs a value").arg(arg));
        if (arg == QLatin1String("--text"))
            text = arguments[++i];
        else if (arg == QLatin1String("--template"))
            nameTemplate = arguments[++i];
        else if (arg == QLatin1String("--tag"))
            tagsToInsert << arguments[++i];
        else if (arg == QLatin1String("--position"))
            position = arguments[++i];
        else if (arg == QLatin1String("--date-format"))
            dateFormat = arguments[++i];
        else if (arg == QLatin1String("--number"))
            number = true;
        else if (arg == QLatin1String("--replace-invalid"))
            replaceInvalid = true;
        else if (arg == QLatin1String("--dry-run"))
            dryRun = true;
        else if (arg == QLatin1String("--undo"))
            undo = true;
        else if (arg.startsWith(QLatin1String("--")))
            return context.usageError(*this, QStringLiteral("unknown option \"%1\"").arg(arg));
        else
            paths << absoluteArgument(arg);
    }
    if (undo) {
        if (!paths.isEmpty() || text || nameTemplate || !tagsToInsert.isEmpty())
            return context.usageError(*this, QStringLiteral("--undo takes no other argument"));
        return printUndo(context, app.UndoLastRenameAction());
    }
    // --tag alone is enough for tag mode, as is --template alone.
    const bool tagMode = nameTemplate || !tagsToInsert.isEmpty();
    // Equal values mean both modes or neither. With --text and --tag this is true == true, with
    // neither option false == false, and both are refused.
    if (bool(text) == tagMode)
        return context.usageError(*this, QStringLiteral("give either --text or --template/--tag"));
    if (paths.isEmpty())
        return context.usageError(*this, QStringLiteral("no PATH given"));
    // Paths are checked before the window is shown, so a mistyped one ends the command with the
    // app's rename state untouched.
    if (const QString missing = firstMissingPath(paths); !missing.isEmpty())
        return context.usageError(*this, QStringLiteral("no such file or folder \"%1\"").arg(missing));

    // The window as the user sets it.
    app.ShowRenameWindowAction();
    RenameWindowState &window = app.renameWindow();
    WindowState &controls = app.windowState();
    if (text) {
        window.customNamelab = *text;
        window.checkStartNumber = number;
    } else {
        // The switch to metadata mode comes first, then the template text, then the tags, so that
        // --tag adds to the template given by --template and is not overwritten by it.
        app.ClickRenamewithMetadataAction();
        if (nameTemplate)
            window.filenameFormatstrlab = *nameTemplate;
        // Selected before the loop because the insert action takes no position argument. One
        // --position therefore holds for all the tags.
        if (!controls.renameTagPosition.selectTitle(positionTitle(position)))
            return context.usageError(*this, QStringLiteral("--position is begin or end, not \"%1\"").arg(position));
        for (const QString &tag : std::as_const(tagsToInsert)) {
            // This title is refused by name, before selectTitle is asked, so it cannot be inserted
            // as if it were a tag. The other titles are valid if the control accepts them.
            if (tag == QLatin1String("Insert media metadata tag(s)") || !controls.renameTag.selectTitle(tag))
                return context.usageError(*this, QStringLiteral("no tag \"%1\"").arg(tag));
            app.InsertPhotoTagsFileNameAction();
        }
        window.seqNumBtn = number;
        window.replaceInvaidStrBtn = replaceInvalid;
        // Without --date-format the control keeps the selection it already has.
        if (!dateFormat.isEmpty() && !controls.renameDateFormat.selectTitle(dateFormat))
            return context.usageError(*this, QStringLiteral("no date format \"%1\"").arg(dateFormat));
    }

    // Importing waits until the options have been accepted, so a wrong tag or date format is
    // reported before any path is imported.
    const QList<int> rows = importAndSelectAll(app, paths);
    QList<FileChange> changes;
    if (dryRun) {
        // A step with an error gets an empty new name, so the plan shows no target for a file that
        // would not be renamed.
        for (const batch::RenameStep &step : app.renamePreview(rows))
            changes.append({step.from, step.error.isEmpty() ? step.to : QString(), step.error.isEmpty(), step.error,
                            {}, {}});
        app.CloseRenameWindowAction();
        return printFileChanges(context, changes);
    }
    app.SaveChangesRenameWindowAction(rows);
    // The report is read after this wait. Read earlier, lastReport could still describe a previous
    // run or an unfinished one.
    app.waitForRename();
    const batch::RenameReport &report = app.renameRun().lastReport;
    for (const batch::RenameOutcome &o : report.outcomes)
        changes.append({o.from, o.to, o.ok, o.error, {}, {}});
    // A journal failure is reported on stderr but leaves the exit code alone, which depends on the
    // file changes.
    if (!report.journalError.isEmpty())
        context.console().err(QStringLiteral("tagmoor-cli rename: the undo journal could not be written: %1\n")
                                  .arg(report.journalError));
    return printFileChanges(context, changes);
}

} // namespace tagmoor::cli
