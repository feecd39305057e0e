// tagmoor-cli photo remove / gps / dates / apply: copies of the photos with changed groups.
#include "app/AppDelegate.h"
#include "cli/CliContext.h"
#include "cli/ExitCode.h"
#include "cli/MetadataCommandSupport.h"
#include "cli/PhotoCommand.h"
#include "photos/PhotoFields.h"
#include "photos/PhotoReading.h"
#include "photos/PhotoRemovals.h"

#include <QDateTime>
#include <QJsonArray>
#include <QMap>

namespace tagmoor::cli {

namespace {

// "--name value" options (each once) and the paths after them.
struct Options {
    // Keyed by the name without its dashes, as in "lat"; a repeated option keeps its last value.
    QMap<QString, QString> values;
    QStringList paths;
    // When this is not empty, the command must stop and ignore the other members.
    QString error;
};

// names lists the accepted options without dashes; an empty list refuses every option, which
// commands that take paths alone rely on. Options and paths may be mixed in any order, and paths
// become absolute.
Options parseOptions(const QStringList &arguments, const QStringList &names)
{
    Options parsed;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (argument.startsWith(QLatin1String("--"))) {
            const QString name = argument.mid(2);
            if (!names.contains(name)) {
                parsed.error = QStringLiteral("unknown option \"%1\"").arg(argument);
                return parsed;
            }
            if (i + 1 >= arguments.size()) {
                parsed.error = QStringLiteral("%1 needs a value").arg(argument);
                return parsed;
            }
            // The next argument is the value whatever it looks like, so "--lat -33.8688" works.
            // Moving i on keeps the value from being read again as a path.
            parsed.values[name] = arguments[++i];
        } else {
            parsed.paths << absoluteArgument(argument);
        }
    }
    if (parsed.paths.isEmpty())
        parsed.error = QStringLiteral("no PATH given");
    else if (const QString missing = firstMissingPath(parsed.paths); !missing.isEmpty())
        parsed.error = QStringLiteral("no such file \"%1\"").arg(missing);
    return parsed;
}

} // namespace

// Shared ending of the writing sub-commands. The outputs are printed even after a failure, so
// files that were written are still listed next to the exit code.
int printPhotoOutputs(CliContext &context, const QStringList &outputs)
{
    OutputRecord record;
    record.add(QStringLiteral("outputs"), QJsonArray::fromStringList(outputs));
    context.output().write(record);
    // Failed photos are looked at before the alerts: when both occurred, the exit code reports the
    // failures.
    if (!context.app().photoFailures().isEmpty())
        return ExitFailures;
    return context.alerts().stopped() ? ExitAlert : ExitDone;
}

int runPhotoRemove(CliContext &context, const CliCommand &command, const QStringList &arguments)
{
    if (arguments.isEmpty())
        return context.usageError(command, QStringLiteral("remove needs iptc|exif|gps|exif-gps|all"));
    const auto removal = photos::photoRemovalNamed(arguments.first());
    if (!removal)
        return context.usageError(command, QStringLiteral("\"%1\" is not one of iptc|exif|gps|exif-gps|all")
                                               .arg(arguments.first()));
    // No option is accepted after the group name, so anything starting with two dashes is an
    // error.
    const Options parsed = parseOptions(arguments.mid(1), {});
    if (!parsed.error.isEmpty())
        return context.usageError(command, parsed.error);
    AppDelegate &app = context.app();
    addPhotosAndSelectAll(app, parsed.paths);
    return printPhotoOutputs(context, app.removePhotoMetadata(*removal));
}

int runPhotoGps(CliContext &context, const CliCommand &command, const QStringList &arguments)
{
    const QString action = arguments.value(0);
    AppDelegate &app = context.app();
    if (action == QLatin1String("show")) {
        const Options parsed = parseOptions(arguments.mid(1), {});
        if (!parsed.error.isEmpty())
            return context.usageError(command, parsed.error);
        addPhotosAndSelectAll(app, parsed.paths);
        app.ShowMapAction();
        // The map state is read only if opening the map raised no stopping alert.
        if (context.alerts().stopped())
            return ExitAlert;
        const photos::MapState &map = app.photoPane().mapWindow;
        OutputRecord record;
        record.add(QStringLiteral("latitude"), map.latitude);
        record.add(QStringLiteral("longitude"), map.longitude);
        record.add(QStringLiteral("latitudeSpan"), map.latitudeSpan);
        record.add(QStringLiteral("longitudeSpan"), map.longitudeSpan);
        context.output().write(record);
        return ExitDone;
    }
    if (action != QLatin1String("set"))
        return context.usageError(command, QStringLiteral("gps needs show or set"));
    const Options parsed = parseOptions(arguments.mid(1), {QStringLiteral("lat"), QStringLiteral("lon"),
                                                           QStringLiteral("alt"), QStringLiteral("date"),
                                                           QStringLiteral("time")});
    if (!parsed.error.isEmpty())
        return context.usageError(command, parsed.error);
    // Both coordinates are required, and they are checked before a photo is added to the browser.
    if (!parsed.values.contains(QStringLiteral("lat")) || !parsed.values.contains(QStringLiteral("lon")))
        return context.usageError(command, QStringLiteral("gps set needs --lat and --lon"));
    addPhotosAndSelectAll(app, parsed.paths);
    // The dialog as "Add GPS" opens it: the date and time of the photo's own GPS group.
    app.AddGPSExifDataPhoto();
    if (context.alerts().stopped())
        return ExitAlert;
    // Edits the dialog's state in place. The save action gets no arguments, so the values have to
    // be in these fields before it is called.
    photos::GpsFields &fields = app.photoPane().gpsDialog.fields;
    // Taken once, so that a date and time which both fall back to it belong to the same moment,
    // even around midnight. It is UTC, as GPS stamps are.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    fields.latitude = parsed.values.value(QStringLiteral("lat"));
    fields.longitude = parsed.values.value(QStringLiteral("lon"));
    // The altitude does not fall back to the dialog's value: without "--alt" it becomes "0".
    fields.altitude = parsed.values.value(QStringLiteral("alt"), QStringLiteral("0"));
    // The option comes first, then what the dialog opened with, then the current time. If the
    // dialog holds 2020:05:01 and 10:20:30, "--date 2021:01:02" alone gives 2021:01:02 with
    // 10:20:30.
    fields.dateStamp = parsed.values.value(QStringLiteral("date"), fields.dateStamp);
    fields.timeStamp = parsed.values.value(QStringLiteral("time"), fields.timeStamp);
    // Also reached when "--date" was given an empty text.
    if (fields.dateStamp.isEmpty())
        fields.dateStamp = now.toString(QStringLiteral("yyyy:MM:dd"));
    if (fields.timeStamp.isEmpty())
        fields.timeStamp = now.toString(QStringLiteral("HH:mm:ss"));
    return printPhotoOutputs(context, app.ClickSaveChangeGPSAction());
}

int runPhotoDates(CliContext &context, const CliCommand &command, const QStringList &arguments)
{
    if (arguments.value(0) != QLatin1String("set"))
        return context.usageError(command, QStringLiteral("dates needs set"));
    const Options parsed =
        parseOptions(arguments.mid(1), {QStringLiteral("original"), QStringLiteral("digitized")});
    if (!parsed.error.isEmpty())
        return context.usageError(command, parsed.error);
    if (!parsed.values.contains(QStringLiteral("original")))
        return context.usageError(command, QStringLiteral("dates set needs --original"));
    AppDelegate &app = context.app();
    addPhotosAndSelectAll(app, parsed.paths);
    // Same order as for GPS: the action that opens the window, the alert test, the new texts, then
    // the save action, which takes no arguments and works from the window's state.
    app.ChangeDateExifFromPhoto();
    if (context.alerts().stopped())
        return ExitAlert;
    photos::PhotoDateWindowState &window = app.photoPane().dateWindow;
    window.orignalDatelab = parsed.values.value(QStringLiteral("original"));
    // Without --digitized every photo keeps its own digitized date.
    window.diginalDatelab = parsed.values.value(QStringLiteral("digitized"));
    return printPhotoOutputs(context, app.ClickDateChangedSaveAction());
}

// Used by apply and by export. Arguments other than "--set" pass to rest unchecked, so the caller
// has to refuse unknown options itself. On an error, sets and rest hold what was read up to that
// point.
QString takeFieldSets(const QStringList &arguments, FieldSets &sets, QStringList &rest)
{
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        if (arguments[i] != QLatin1String("--set")) {
            rest << arguments[i];
            continue;
        }
        if (i + 1 >= arguments.size())
            return QStringLiteral("--set needs FIELD=TEXT");
        const QString assignment = arguments[++i];
        const qsizetype equals = assignment.indexOf(QLatin1Char('='));
        // The first equals sign splits, so "title=a=b" sets title to "a=b", and "title=" is
        // accepted with an empty text. A missing sign (-1) or an empty name (0) gives no field and
        // ends in the error below.
        const auto field = equals > 0 ? photos::photoFieldNamed(assignment.left(equals)) : std::nullopt;
        // Fields that exist but cannot be edited get the same message as unknown ones.
        if (!field || !photos::photoFieldInfo(*field).editable)
            return QStringLiteral("unknown field in \"--set %1\"").arg(assignment);
        sets.append({*field, assignment.mid(equals + 1)});
    }
    return {};
}

int runPhotoApply(CliContext &context, const CliCommand &command, const QStringList &arguments)
{
    FieldSets sets;
    QStringList rest;
    if (const QString error = takeFieldSets(arguments, sets, rest); !error.isEmpty())
        return context.usageError(command, error);
    if (sets.isEmpty())
        return context.usageError(command, QStringLiteral("apply needs --set FIELD=TEXT"));
    // Runs on what takeFieldSets left over, with no option names, so it refuses stray options and
    // checks the paths.
    const Options parsed = parseOptions(rest, {});
    if (!parsed.error.isEmpty())
        return context.usageError(command, parsed.error);
    AppDelegate &app = context.app();
    addPhotosAndSelectAll(app, parsed.paths);
    // Opens the edit panel first, so that the texts given here are put over the ones it starts
    // with.
    app.StartEditViewAction();
    // The panel holds texts for other fields too, so the action is told which ones were set on the
    // command line. A field set twice is listed twice, and its last text counts.
    QList<photos::PhotoField> marked;
    for (const auto &[field, text] : sets) {
        app.photoPane().fields[field] = text;
        marked << field;
    }
    return printPhotoOutputs(context, app.ClickApplyChangeAction(marked));
}

} // namespace tagmoor::cli
