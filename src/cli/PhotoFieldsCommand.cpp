// tagmoor-cli photo fields / photo tree: what the photo pane shows.
#include "app/AppDelegate.h"
#include "cli/CliContext.h"
#include "cli/ExitCode.h"
#include "cli/JsonText.h"
#include "cli/MetadataCommandSupport.h"
#include "cli/PhotoCommand.h"
#include "photos/PhotoReading.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace tagmoor::cli {

namespace {

// What parsePaths found. A non-empty error means the command must stop, and the paths may then be
// incomplete or missing on disk.
struct PathArguments {
    bool json = false;
    QStringList paths;
    QString error;
};

// Makes the paths absolute and checks them all before the app sees one, so a single missing file
// stops the whole command. Parsing goes on after an unknown option, and a later one replaces the
// message: "--x --y" reports "--y".
PathArguments parsePaths(const CliContext &context, const QStringList &arguments)
{
    PathArguments parsed;
    parsed.json = context.options().json;
    for (const QString &argument : arguments) {
        if (argument == QLatin1String("--json"))
            parsed.json = true;
        else if (argument.startsWith(QLatin1String("--")))
            parsed.error = QStringLiteral("unknown option \"%1\"").arg(argument);
        else
            parsed.paths << absoluteArgument(argument);
    }
    // The checks run from here in order of precedence, each only while no error is set: an unknown
    // option hides a missing PATH, which hides a file that does not exist.
    if (parsed.error.isEmpty() && parsed.paths.isEmpty())
        parsed.error = QStringLiteral("no PATH given");
    if (parsed.error.isEmpty())
        if (const QString missing = firstMissingPath(parsed.paths); !missing.isEmpty())
            parsed.error = QStringLiteral("no such file \"%1\"").arg(missing);
    return parsed;
}

// An array of nodes rather than an object by key, which keeps the tree's order and lets a key
// occur twice. "children" is present for a group even when it is empty and absent for a leaf, so
// its presence tells the two apart.
QJsonArray treeJson(const photos::PropertyTree &tree)
{
    QJsonArray nodes;
    for (const photos::PropertyNode &node : tree) {
        QJsonObject object{{QStringLiteral("key"), node.key}, {QStringLiteral("val"), node.val}};
        if (node.isGroup)
            object.insert(QStringLiteral("children"), treeJson(node.children));
        nodes.append(object);
    }
    return nodes;
}

// Appends to out, two spaces per level: a group G at depth 0 holding k with value 5 gives "G",
// then "  k = 5". The recursion also runs for leaves, whose children are normally empty and add
// nothing.
void treeText(const photos::PropertyTree &tree, int depth, QString &out)
{
    for (const photos::PropertyNode &node : tree) {
        out += QString(depth * 2, QLatin1Char(' ')) + node.key;
        if (!node.isGroup)
            out += QStringLiteral(" = ") + node.val;
        out += QLatin1Char('\n');
        treeText(node.children, depth + 1, out);
    }
}

} // namespace

int runPhotoFields(CliContext &context, const CliCommand &command, const QStringList &arguments)
{
    const PathArguments parsed = parsePaths(context, arguments);
    if (!parsed.error.isEmpty())
        return context.usageError(command, parsed.error);
    AppDelegate &app = context.app();
    const QList<int> rows = addPhotosAndSelectAll(app, parsed.paths);
    QJsonArray results;
    // Text and JSON are built side by side in one pass over the photos, and the form asked for is
    // printed at the end.
    QString text;
    // Each photo as its selection shows it.
    for (int row : rows) {
        // Selecting a single row makes the pane and the photo state describe that photo, so this
        // has to come before either is read.
        app.imageBrowserSelectionDidChange({row});
        const photos::PhotoPaneState &pane = app.photoPane();
        const PhotoState &photo = app.photoState();
        QJsonObject fields;
        if (!text.isEmpty())
            text += QLatin1Char('\n');
        text += app.localPhotoItemArray()[size_t(row)]->filePath() + QLatin1Char('\n');
        // The table sets the order of the text lines. QJsonObject sorts by key, so the JSON order
        // differs.
        for (const photos::PhotoFieldInfo &info : photos::photoFieldTable()) {
            fields.insert(QString::fromLatin1(info.jsonKey), pane.fields[info.field]);
            text += QStringLiteral("  %1: %2\n").arg(QString::fromLatin1(info.label), pane.fields[info.field]);
        }
        QJsonObject entry{{QStringLiteral("path"), app.localPhotoItemArray()[size_t(row)]->filePath()},
                          {QStringLiteral("fields"), fields},
                          {QStringLiteral("map"), photo.bMapPreview}};
        // Without a map position the JSON entry has no latitude or longitude at all; readers
        // should look at "map" first.
        if (photo.bMapPreview) {
            entry.insert(QStringLiteral("latitude"), photo.currentCoords.latitude);
            entry.insert(QStringLiteral("longitude"), photo.currentCoords.longitude);
            text += QStringLiteral("  Map: %1, %2\n")
                        .arg(photos::decimalText(photo.currentCoords.latitude),
                             photos::decimalText(photo.currentCoords.longitude));
        } else {
            text += QStringLiteral("  Map: none\n");
        }
        results.append(entry);
    }
    // Brings back the selection of all added photos, which the loop had narrowed to the last one.
    app.imageBrowserSelectionDidChange(rows);
    if (parsed.json)
        context.console().out(jsonText(results));
    else
        context.console().out(text);
    return ExitDone;
}

int runPhotoTree(CliContext &context, const CliCommand &command, const QStringList &arguments)
{
    const PathArguments parsed = parsePaths(context, arguments);
    if (!parsed.error.isEmpty())
        return context.usageError(command, parsed.error);
    if (parsed.paths.size() != 1)
        return context.usageError(command, QStringLiteral("photo tree takes one PATH"));
    AppDelegate &app = context.app();
    addPhotosAndSelectAll(app, parsed.paths);
    // A reference into the pane, so the selection should stay as it is until the tree has been
    // printed.
    const photos::PropertyTree &tree = app.photoPane().tree;
    // The file exists, as parsePaths checked, but an empty tree is taken to mean that it could not
    // be read as an image.
    if (tree.empty()) {
        context.console().err(QStringLiteral("%1: not a readable image\n").arg(parsed.paths.first()));
        return ExitAlert;
    }
    if (parsed.json) {
        context.console().out(jsonText(treeJson(tree)));
    } else {
        QString text;
        treeText(tree, 0, text);
        context.console().out(text);
    }
    return ExitDone;
}

} // namespace tagmoor::cli
