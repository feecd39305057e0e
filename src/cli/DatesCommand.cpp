/*
 * Changes file dates by filling in the state of the controller's date window and then triggering
 * its actions, as someone using the window would. DatesCommand first parses and checks its
 * arguments, then loads the files, writes the typed values into the window, applies a shift if
 * asked, and finally asks for a plan or saves. DatesFromNamesCommand needs no typed values and
 * goes straight from import to plan or action. Both turn their plans and results into FileChange
 * lists through the changesOf overloads, so that printFileChanges can report them alike.
 */
#include "cli/DatesCommand.h"

#include "app/AppDelegate.h"
#include "cli/CliContext.h"
#include "cli/ExitCode.h"
#include "cli/FileChangeOutput.h"
#include "cli/MetadataCommandSupport.h"
#include "cli/PhotoCommand.h"

#include <QFileInfo>

namespace tagmoor::cli {

namespace {

// The text prefix holds only the bare file name, as in "a.mov: ", while the JSON fields carry the
// file and output paths as given.
FileChange changeOf(const QString &file, const QString &from, const QString &to, const QString &output, bool ok,
                    const QString &error)
{
    return {from, to, ok, error, QFileInfo(file).fileName() + QStringLiteral(": "),
            QJsonObject{{QStringLiteral("file"), file}, {QStringLiteral("output"), output}}};
}

QList<FileChange> changesOf(const QList<batch::DateResult> &results)
{
    QList<FileChange> changes;
    for (const batch::DateResult &r : results)
        changes << changeOf(r.file, r.from, r.to, r.output, r.ok, r.error);
    return changes;
}

// A plan has written nothing, so the output stays empty.
QList<FileChange> changesOf(const batch::DatePlan &plan)
{
    QList<FileChange> changes;
    for (const batch::DateAssignment &a : plan.items)
        changes << changeOf(a.file, a.from, a.to, {}, a.ok(), a.error);
    return changes;
}

// The position in this table is also the position in the window's amounts: "--days" is index 2 and
// fills amounts[2]. Reordering the entries would send values to the wrong unit, and a new entry
// also means changing the 6 used in run.
const char *const kAmountOptions[6] = {"--years", "--months", "--days", "--hours", "--minutes", "--seconds"};

} // namespace

QString DatesCommand::summary() const { return QStringLiteral("set or shift the dates of many files"); }

QString DatesCommand::usage() const
{
    return QStringLiteral("set TEXT [--step N --unit second|minute|hour] [--photos [--exif]] [--dry-run] PATH... | "
                          "shift (--add|--subtract) [--years Y --months M --days D --hours H --minutes M --seconds S] "
                          "[--photos [--exif]] [--dry-run] PATH...");
}

QString DatesCommand::help() const
{
    return QStringLiteral(
        "usage: tagmoor-cli dates set TEXT [--step N --unit second|minute|hour] [--dry-run] PATH...\n"
        "       tagmoor-cli dates shift (--add|--subtract) [--years Y] [--months M] [--days D]\n"
        "                               [--hours H] [--minutes M] [--seconds S] [--dry-run] PATH...\n"
        "\n"
        "Writes a copy of each audio or video PATH into the storage folder with a new\n"
        "date in its own date items (everything else kept) and as its file dates, and\n"
        "prints \"FILE: OLD -> NEW\". set gives every file TEXT (\"YYYY:MM:DD HH:MM:SS\"\n"
        "or \"YYYY-MM-DD HH:MM:SS\"), the k-th file k x N units later with --step.\n"
        "shift moves each file's own date by calendar arithmetic.\n"
        "--photos takes the paths as photos: their copies get the new file dates,\n"
        "and with --exif their own EXIF and TIFF dates too.\n"
        "--dry-run prints the plan and writes nothing. An invalid date or amount\n"
        "shows the alert and exits 2; exit code 4 when a file could not be written.\n");
}

// Works in a fixed order: parse, check, load the files, fill the window, shift, then plan or save.
// Every usage error returns before files are loaded.
int DatesCommand::run(CliContext &context, const QStringList &arguments)
{
    if (arguments.isEmpty() || (arguments[0] != QLatin1String("set") && arguments[0] != QLatin1String("shift")))
        return context.usageError(*this, QStringLiteral("give set or shift"));
    const bool set = arguments[0] == QLatin1String("set");
    AppDelegate &app = context.app();
    MultiDateWindowState &window = app.multiDateWindow();
    QStringList paths;
    QString step, unit = QStringLiteral("second");
    bool dryRun = false, photos = false, exif = false, add = false, subtract = false;
    // Six empty strings, one per amount option; an option that is not given leaves its entry
    // empty.
    QStringList amounts(6);
    qsizetype i = 1;
    if (set) {
        if (arguments.size() < 2)
            return context.usageError(*this, QStringLiteral("set needs a date TEXT"));
        // TEXT is taken by position, whatever it looks like, and parsing goes on behind it.
        window.mutSetDatelab = arguments[1];
        i = 2;
    }
    for (; i < arguments.size(); ++i) {
        const QString &arg = arguments[i];
        // The distance from the start of the table is the option's index, or 6 when arg is none of
        // them: "--hours" gives 3, "--step" gives 6.
        const int amount = int(std::find_if(std::begin(kAmountOptions), std::end(kAmountOptions),
                                            [&](const char *o) { return arg == QLatin1String(o); })
                               - std::begin(kAmountOptions));
        const bool takesValue = arg == QLatin1String("--step") || arg == QLatin1String("--unit") || amount < 6;
        // Checked before any ++i below, which therefore stays within the list.
        if (takesValue && i + 1 >= arguments.size())
            return context.usageError(*this, QStringLiteral("%1 needs a value").arg(arg));
        // Options of the other mode fail their test here and fall through to the "unknown option"
        // branch: "set TEXT --days 3" is refused, and so is "shift --step 2". An argument with a
        // single dash counts as a path.
        if (amount < 6 && !set)
            amounts[amount] = arguments[++i];
        else if (arg == QLatin1String("--step") && set)
            step = arguments[++i];
        else if (arg == QLatin1String("--unit") && set)
            unit = arguments[++i];
        else if (arg == QLatin1String("--add") && !set)
            add = true;
        else if (arg == QLatin1String("--subtract") && !set)
            subtract = true;
        else if (arg == QLatin1String("--dry-run"))
            dryRun = true;
        else if (arg == QLatin1String("--photos"))
            photos = true;
        else if (arg == QLatin1String("--exif"))
            exif = true;
        else if (arg.startsWith(QLatin1String("--")))
            return context.usageError(*this, QStringLiteral("unknown option \"%1\"").arg(arg));
        else
            paths << absoluteArgument(arg);
    }
    // Equal flags cover both mistakes at once: neither option given, or both.
    if (!set && add == subtract)
        return context.usageError(*this, QStringLiteral("shift needs one of --add and --subtract"));
    if (exif && !photos)
        return context.usageError(*this, QStringLiteral("--exif goes with --photos"));
    // Brings the unit into the form of the popup's titles, so "HOUR" and "hour" both become
    // "Hour". selectTitle doubles as the check, since it reports false for a title it cannot
    // select.
    const QString unitTitle = unit.left(1).toUpper() + unit.mid(1).toLower();
    if (!app.windowState().dateShiftUnit.selectTitle(unitTitle))
        return context.usageError(*this, QStringLiteral("--unit is second, minute or hour, not \"%1\"").arg(unit));
    if (paths.isEmpty())
        return context.usageError(*this, QStringLiteral("no PATH given"));
    if (const QString missing = firstMissingPath(paths); !missing.isEmpty())
        return context.usageError(*this, QStringLiteral("no such file or folder \"%1\"").arg(missing));

    // Loading the files and opening the date editor come between reading the text and using it.
    // The local copy makes the outcome independent of what those steps leave in the window.
    const QString typed = window.mutSetDatelab;
    QList<int> rows;
    if (photos) {
        addPhotosAndSelectAll(app, paths);
    } else {
        // These rows are needed again for the plan or the save; the photo branch works on the
        // controller's own selection and leaves rows empty.
        rows = importAndSelectAll(app, paths);
        app.EditvideofileDateInfoAction(rows);
    }
    // Selected a second time because the first selection was made before the files were loaded.
    // From here on the window gets its final values, with the text cleared for a shift so that no
    // earlier date is left in it.
    app.windowState().dateShiftUnit.selectTitle(unitTitle);
    window.mutSetDatelab = set ? typed : QString();
    // Stepping is switched on only by a --step value that is not empty.
    window.AddDateNumBtn = !step.isEmpty();
    window.AddDateNumlab = step;
    window.amounts = amounts;
    window.photoExifDates = exif;
    // The two actions take no arguments, so the amounts have to be in the window by now. For set
    // both flags are false and neither action runs.
    if (add)
        app.ClickAddTimeAction();
    if (subtract)
        app.ClickRemoveTimeAction();

    if (dryRun) {
        const batch::DatePlan plan = photos ? app.photoDatePlan() : app.mediaDatePlan(rows);
        // The plan only carries a flag, so the alert is raised here. The check comes before
        // printing, so an invalid date gives no list of changes.
        if (plan.invalid) {
            context.alerts().show({QStringLiteral("Invalid date format"),
                                   QStringLiteral("Input the valid date format: YYYY:MM:DD HH:MM:SS or YYYY-MM-DD HH:MM:SS")});
            return ExitAlert;
        }
        return printFileChanges(context, changesOf(plan));
    }
    const QList<batch::DateResult> results =
        photos ? app.ClickMutiCreatedDateChangedSaveAction() : app.ClickMutiDateChangedSaveAction(rows);
    // A stopped save returns before its results are printed, and with ExitAlert even if some of
    // them failed.
    if (context.alerts().stopped())
        return ExitAlert;
    return printFileChanges(context, changesOf(results));
}

QString DatesFromNamesCommand::summary() const { return QStringLiteral("give videos the camera date in their file names"); }

QString DatesFromNamesCommand::help() const
{
    return QStringLiteral(
        "usage: tagmoor-cli dates-from-names [--dry-run] PATH...\n"
        "\n"
        "Reads the camera date in each video's file name (VID_20190504_123045,\n"
        "2019-05-04 12.30.45, \"Screen Recording 2019-05-04 at 12.30.45\", ...) and writes\n"
        "a copy into the storage folder with that date in its date items and as its\n"
        "file dates; prints \"FILE: OLD -> NEW\". A name without a date, or a file that\n"
        "is no video, is skipped with the reason. --dry-run writes nothing.\n"
        "Exit code 4 when a file was skipped or could not be written.\n");
}

// Parsing errors return before the import. A dry run and a real run use the same rows and differ
// only in the controller call, one returning a plan and the other results; overload resolution
// picks the matching changesOf.
int DatesFromNamesCommand::run(CliContext &context, const QStringList &arguments)
{
    const DryRunArguments args = parseDryRunArguments(arguments);
    if (!args.error.isEmpty())
        return context.usageError(*this, args.error);
    AppDelegate &app = context.app();
    const QList<int> rows = importAndSelectAll(app, args.paths);
    if (args.dryRun)
        return printFileChanges(context, changesOf(app.nameDatePlan(rows)));
    return printFileChanges(context, changesOf(app.ClickSetVideoDateFromFileNameAction(rows)));
}

} // namespace tagmoor::cli
