/*
 * Routes the word after "photo" to the function that does the work and returns that function's
 * exit code. "properties" has its options parsed here and reads the files itself, without the
 * AppDelegate; the other words are looked up in a table of runners that share one signature and
 * parse their own arguments. addPhotosAndSelectAll is the step runners share: it puts the paths
 * into the app's photo list and selects them, so that the app actions called afterwards have those
 * photos to work on.
 */
#include "cli/PhotoCommand.h"

#include "app/AppDelegate.h"
#include "cli/CliContext.h"
#include "cli/ExitCode.h"
#include "cli/PhotoPropertiesCommand.h"

namespace tagmoor::cli {

QString PhotoCommand::summary() const
{
    return QStringLiteral("photo properties, fields and tree; remove groups, set GPS and dates; property lists and templates");
}

// A fixed text that nothing checks against the parsers, so a changed option or sub-command has to
// be changed here and in usage() by hand. The closing example can pass "-33.8688" because
// parseOptions takes the argument after an option as its value, even when it begins with a dash.
QString PhotoCommand::help() const
{
    return QStringLiteral(
        "usage: tagmoor-cli photo SUB-COMMAND ...\n"
        "\n"
        "  properties [--json] PATH...   type, image count and properties of image 0\n"
        "  fields [--json] PATH...       the photo pane's twenty texts, position and map flag\n"
        "  tree [--json] PATH            the metadata tree\n"
        "  remove iptc|exif|gps|exif-gps|all PATH...\n"
        "                                copies without those groups (and their XMP copies)\n"
        "  gps show PATH                 the position the map window shows\n"
        "  gps set --lat D --lon D [--alt M] [--date YYYY:MM:DD] [--time HH:MM:SS] PATH...\n"
        "                                copies with a new GPS group; file dates from the\n"
        "                                GPS date and time (UTC)\n"
        "  dates set --original TEXT [--digitized TEXT] PATH...\n"
        "                                copies with new EXIF dates (TIFF DateTime follows\n"
        "                                the original date); file dates from it\n"
        "  apply --set FIELD=TEXT... PATH...\n"
        "                                copies with the set fields written (title, artist,\n"
        "                                description, copyright, make, model, camera-date,\n"
        "                                comments, keywords, gps-date, gps-time, altitude,\n"
        "                                latitude, longitude); an empty TEXT leaves the field\n"
        "  export tiff|exif|exif-tiff|exif-gps|all PATH...\n"
        "                                one property list of the photos' TIFF, EXIF, EXIF\n"
        "                                and TIFF, EXIF and GPS, or all properties, keyed\n"
        "                                by file name (\"ExportTiffInfo.plist\", ...)\n"
        "  export current PATH           the photo's properties as \"name.plist\"\n"
        "  export template [--set FIELD=TEXT]... PATH\n"
        "                                \"templatefile.plist\": the edit panel's texts as\n"
        "                                PATH fills them, changed by each --set\n"
        "  import tiff|exif|exif-tiff|exif-gps|all|template --plist FILE PATH...\n"
        "                                copies with the list's groups (the entry named\n"
        "                                after each photo, else the first by name), or\n"
        "                                with a template's non-empty values\n"
        "  stamp [--corner lower-left|lower-right|upper-left|upper-right] [--order mdy|dmy|ymd]\n"
        "        [--font NAME] [--size N] [--color #RRGGBB] PATH...\n"
        "                                \"name_date.ext\" with the capture date drawn in a\n"
        "                                corner (--size: points at 1000 pixels of width)\n"
        "  compress PATH...              \"name_date.ext\", re-encoded (JPEG 0.9 or PNG)\n"
        "  copy KIND [--dry-run] PATH... one value of each photo into another field:\n"
        "       exif-date-to-file-dates     EXIF original (else digitized) date as both\n"
        "                                   file dates\n"
        "       name-to-comment             the file name as the EXIF user comment\n"
        "       created-date-to-exif-dates  the creation date as the EXIF and TIFF dates\n"
        "       created-to-modified         the creation date as the modification date\n"
        "       modified-to-created         the modification date as the creation date\n"
        "                                one line per photo: \"SOURCE -> OUTPUT: VALUE\n"
        "                                (written|would write|skipped: reason)\"; exit 4\n"
        "                                when a photo could not be written\n"
        "\n"
        "Copies go into the storage folder under the photo's name; a raw photo that\n"
        "cannot be rewritten becomes \"name.tif\". A photo that cannot be written is\n"
        "named on stderr with the reason (exit code 4); nothing is written for it.\n"
        "\n"
        "Example: tagmoor-cli --storage out photo gps set --lat -33.8688 --lon 151.2093 IMG_1.JPG\n");
}

// Relies on new entries being appended: photoBrowserAdd returns the first new position, and all
// rows from there to the end count as added. With 3 photos in the list and 2 added, the result is
// 3 and 4. Callers that need one photo at a time, such as runPhotoFields, keep these rows to
// select again later.
QList<int> addPhotosAndSelectAll(AppDelegate &app, const QStringList &paths)
{
    const int first = app.photoBrowserAdd(paths);
    QList<int> rows;
    for (int row = first; row < int(app.localPhotoItemArray().size()); ++row)
        rows << row;
    // Also called when nothing was added; the selection is then set to no rows.
    app.imageBrowserSelectionDidChange(rows);
    return rows;
}

int PhotoCommand::run(CliContext &context, const QStringList &arguments)
{
    if (arguments.isEmpty())
        return context.usageError(*this, QStringLiteral("missing sub-command"));
    const QString word = arguments.first();
    // Empty when the word stands alone, so each runner has to cope with an empty list.
    const QStringList rest = arguments.mid(1);
    if (word == QLatin1String("properties")) {
        // Starts from the context's option, so JSON is chosen by either flag and cannot be
        // switched off here.
        bool json = context.options().json;
        QStringList paths;
        // "--json" may stand anywhere among the paths. Other arguments starting with two dashes
        // end the command before a file is opened, so a file with such a name has to be given as
        // "./--name". A single dash is no option here: "-a.jpg" counts as a path.
        for (const QString &argument : rest) {
            if (argument == QLatin1String("--json"))
                json = true;
            else if (argument.startsWith(QLatin1String("--")))
                return context.usageError(*this, QStringLiteral("unknown option \"%1\"").arg(argument));
            else
                paths << argument;
        }
        if (paths.isEmpty())
            return context.usageError(*this, QStringLiteral("no PATH given"));
        // Paths go on as typed and are printed in that form. Whether a file exists shows when it
        // is opened, so one bad path does not keep the others from being printed.
        return printPhotoProperties(context.console(), paths, json);
    }
    using Runner = int (*)(CliContext &, const CliCommand &, const QStringList &);
    // A new sub-command needs an entry here with the same signature. The command object is passed
    // along so that a runner can report its usage errors through it. Names must match exactly,
    // including case: "Tree" is unknown.
    const std::pair<const char *, Runner> runners[] = {
        {"fields", runPhotoFields}, {"tree", runPhotoTree}, {"remove", runPhotoRemove},
        {"gps", runPhotoGps},       {"dates", runPhotoDates}, {"stamp", runPhotoStamp},
        {"apply", runPhotoApply}, {"compress", runPhotoCompress}, {"copy", runPhotoCopy},
        {"export", runPhotoExport}, {"import", runPhotoImport},
    };
    for (const auto &[name, runner] : runners)
        if (word == QLatin1String(name))
            return runner(context, *this, rest);
    return context.usageError(*this, QStringLiteral("unknown sub-command \"%1\"").arg(word));
}

} // namespace tagmoor::cli
