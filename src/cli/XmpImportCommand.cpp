/*
 * Runs the sidecar import or its preview over the given folders and reports the result as text
 * lines or as one JSON array. Both modes yield the same list of entries, from which the summary,
 * the JSON and the exit code are derived. The shared print lambda handles a single entry and keeps
 * stdout and stderr apart.
 */
#include "cli/XmpImportCommand.h"

#include "app/AppDelegate.h"
#include "cli/CliContext.h"
#include "cli/ExitCode.h"
#include "cli/JsonText.h"
#include "cli/MetadataCommandSupport.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace tagmoor::cli {

QString XmpImportCommand::summary() const
{
    return QStringLiteral("write title, position and date of XMP sidecars into their videos");
}

QString XmpImportCommand::usage() const { return QStringLiteral("[--dry-run] [--yes] FOLDER..."); }

QString XmpImportCommand::help() const
{
    return QStringLiteral(
        "usage: tagmoor-cli xmp-import [--dry-run] [--yes] FOLDER...\n"
        "\n"
        "Finds the sidecars (*.xmp, *.XMP) in each FOLDER and its subfolders (or\n"
        "takes a sidecar given itself). \"clip.xmp\" and \"clip.mov.xmp\" belong to\n"
        "the clip.mov beside them (.mov, .MOV, .mp4, .MP4, .Mov, .Mp4). The sidecar's\n"
        "title (dc:title), position (exif:GPSLatitude/Longitude/Altitude) and date\n"
        "(photoshop:DateCreated, else exif:DateTimeOriginal, else xmp:CreateDate)\n"
        "replace those of the video, in place: the new file is checked before it\n"
        "takes the video's place, and keeps its mode, dates and extended attributes.\n"
        "One line per sidecar:\n"
        "  SIDECAR -> VIDEO: title=..., lat=..., lon=..., date=... (written|skipped: reason)\n"
        "and a summary. Replacing videos needs --yes; --dry-run shows what would be\n"
        "written and changes nothing. With --json: an array of objects.\n"
        "Exit code 4 when a video could not be written.\n");
}

int XmpImportCommand::run(CliContext &context, const QStringList &arguments)
{
    const DryRunArguments args = parseDryRunArguments(arguments, QStringLiteral("FOLDER"), {QStringLiteral("--yes")});
    if (!args.error.isEmpty())
        return context.usageError(*this, args.error);
    const bool dryRun = args.dryRun;
    const QStringList &paths = args.paths;
    // The consent may stand among the command's own arguments or in the general options. A dry run
    // needs neither.
    if (!dryRun && !args.has(QStringLiteral("--yes")) && !context.options().yes)
        return context.usageError(*this, QStringLiteral("the import replaces the videos: give --yes (or --dry-run)"));

    const bool json = context.options().json;
    // In JSON mode the entry line is held back, so that stdout carries nothing but the array
    // printed at the end. Notes go to stderr in both modes.
    const auto print = [&](const batch::XmpImportEntry &entry) {
        if (!json)
            context.console().out(batch::describeEntry(entry) + QLatin1Char('\n'));
        for (const QString &note : entry.notes)
            context.console().err(QStringLiteral("note: written in part: %1: %2\n").arg(entry.video, note));
    };
    QList<batch::XmpImportEntry> entries;
    if (dryRun) {
        // The preview returns its entries without taking a callback, so they are printed in a loop
        // here.
        entries = context.app().previewXmpImport(paths);
        for (const batch::XmpImportEntry &entry : std::as_const(entries))
            print(entry);
    } else {
        // The import is given print as its callback, so a loop over the entries here would be a
        // second report of them.
        entries = context.app().ScnXmpPhotosItemThreader(paths, print);
    }
    const batch::XmpImportSummary summary = batch::summarize(entries);
    // The array holds only the entries. The summary text is left out because it would make the
    // output invalid JSON.
    if (json) {
        QJsonArray array;
        for (const batch::XmpImportEntry &entry : std::as_const(entries))
            array.append(batch::entryToJson(entry));
        context.console().out(jsonText(array));
    } else {
        context.console().out(summary.text() + QLatin1Char('\n'));
    }
    // The summary is also computed in JSON mode because the exit code needs its failed count, and
    // no other count affects the code.
    return summary.failed > 0 ? ExitFailures : ExitDone;
}

} // namespace tagmoor::cli
