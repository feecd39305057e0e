// tagmoor-cli photo export / import: the photo property lists and templates.
#include "app/AppDelegate.h"
#include "cli/CliContext.h"
#include "cli/MetadataCommandSupport.h"
#include "cli/PhotoCommand.h"
#include "photos/PhotoPlistLists.h"

namespace tagmoor::cli {

namespace {

using photos::PhotoPlist;

// Checks the paths: some given, each existing; a usage error's text, or empty.
QString checkPaths(QStringList &paths)
{
    // Rewrites the list in place. The option test has to come before the conversion, because an
    // absolute path no longer begins with two dashes. After an error the list may be half
    // converted, so callers must not go on with it.
    for (QString &path : paths) {
        if (path.startsWith(QLatin1String("--")))
            return QStringLiteral("unknown option \"%1\"").arg(path);
        path = absoluteArgument(path);
    }
    if (paths.isEmpty())
        return QStringLiteral("no PATH given");
    if (const QString missing = firstMissingPath(paths); !missing.isEmpty())
        return QStringLiteral("no such file \"%1\"").arg(missing);
    return {};
}

// An empty name means no list was written and becomes an empty "outputs" array, not an array
// holding an empty string. The exit code then comes from the failures and alerts in
// printPhotoOutputs.
int printList(CliContext &context, const QString &output)
{
    return printPhotoOutputs(context, output.isEmpty() ? QStringList() : QStringList{output});
}

} // namespace

int runPhotoExport(CliContext &context, const CliCommand &command, const QStringList &arguments)
{
    // value(0) gives an empty text when there are no arguments, where first() would fail.
    const auto list = photos::photoPlistNamed(arguments.value(0));
    if (!list)
        return context.usageError(command, QStringLiteral("export needs tiff|exif|exif-tiff|exif-gps|all|current|template"));
    FieldSets sets;
    QStringList paths;
    // Takes out the "--set" pairs and leaves everything else in paths, so a mistyped option ends
    // up there and is refused by checkPaths below.
    if (const QString error = takeFieldSets(arguments.mid(1), sets, paths); !error.isEmpty())
        return context.usageError(command, error);
    if (!sets.isEmpty() && *list != PhotoPlist::Template)
        return context.usageError(command, QStringLiteral("--set is for export template"));
    if (const QString error = checkPaths(paths); !error.isEmpty())
        return context.usageError(command, error);
    // These two kinds describe a single photo; the others gather all given photos into one list.
    if ((*list == PhotoPlist::Current || *list == PhotoPlist::Template) && paths.size() != 1)
        return context.usageError(command, QStringLiteral("export %1 takes one PATH").arg(arguments.first()));
    AppDelegate &app = context.app();
    addPhotosAndSelectAll(app, paths);
    // Each kind returns from its case except Template, which leaves the switch because its texts
    // must be edited first.
    switch (*list) {
    case PhotoPlist::Tiff: return printList(context, app.ExportTIFFtoPlistAction());
    case PhotoPlist::Exif: return printList(context, app.ExportExiftoPlistAction());
    case PhotoPlist::ExifTiff: return printList(context, app.ExportExifAndIiFFDataToPlist());
    case PhotoPlist::ExifGps: return printList(context, app.ExportExifAndGPSDataToPlist());
    case PhotoPlist::All: return printList(context, app.WriteExifDataToPlist());
    case PhotoPlist::Current: return printList(context, app.WriteSelectedItemsExifDataToPlist());
    case PhotoPlist::Template: break;
    }
    // Has to run before the loop: it fills the edit panel from the photo, and the "--set" texts
    // then replace single fields. Done the other way round, the photo's own values would overwrite
    // them. If a field is set twice, the later text stays.
    app.StartEditViewAction();
    for (const auto &[field, text] : sets)
        app.photoPane().fields[field] = text;
    return printList(context, app.ExportTemplateDataToPlist());
}

int runPhotoImport(CliContext &context, const CliCommand &command, const QStringList &arguments)
{
    // The current photo's list can be exported but not imported, so that kind is refused here
    // along with unknown names.
    const auto list = photos::photoPlistNamed(arguments.value(0));
    if (!list || *list == PhotoPlist::Current)
        return context.usageError(command, QStringLiteral("import needs tiff|exif|exif-tiff|exif-gps|all|template"));
    QString plist;
    QStringList paths;
    const QStringList rest = arguments.mid(1);
    // "--plist FILE" may stand before, between or after the paths, and a repeated one replaces the
    // earlier file. Other options fall into paths and are refused by checkPaths.
    for (qsizetype i = 0; i < rest.size(); ++i) {
        if (rest[i] != QLatin1String("--plist")) {
            paths << rest[i];
            continue;
        }
        if (i + 1 >= rest.size())
            return context.usageError(command, QStringLiteral("--plist needs a FILE"));
        plist = absoluteArgument(rest[++i]);
    }
    if (plist.isEmpty())
        return context.usageError(command, QStringLiteral("import needs --plist FILE"));
    if (const QString error = checkPaths(paths); !error.isEmpty())
        return context.usageError(command, error);
    AppDelegate &app = context.app();
    addPhotosAndSelectAll(app, paths);
    using EndHandler = QStringList (AppDelegate::*)(const QString &);
    // The numbers in the handler names do not follow the order of the kinds (12 is ExifTiff, 15 is
    // ExifGps), so each pairing is spelled out. Each handler takes the list's path and returns the
    // outputs to print.
    const std::pair<PhotoPlist, EndHandler> handlers[] = {
        {PhotoPlist::Tiff, &AppDelegate::openPanelDidEnd10},     {PhotoPlist::Exif, &AppDelegate::openPanelDidEnd11},
        {PhotoPlist::ExifTiff, &AppDelegate::openPanelDidEnd12}, {PhotoPlist::Template, &AppDelegate::openPanelDidEnd13},
        {PhotoPlist::All, &AppDelegate::openPanelDidEnd14},      {PhotoPlist::ExifGps, &AppDelegate::openPanelDidEnd15},
    };
    for (const auto &[kind, handler] : handlers)
        if (kind == *list)
            return printPhotoOutputs(context, (app.*handler)(plist));
    // Reached by a kind that has no entry in the table, such as one newly added to PhotoPlist; the
    // photos are already in the browser by then.
    return context.usageError(command, QStringLiteral("import needs tiff|exif|exif-tiff|exif-gps|all|template"));
}

} // namespace tagmoor::cli
