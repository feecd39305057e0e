/*
 * Runs the camera sub-commands by driving the application's camera browser and waiting for its
 * signals. The arguments are checked in full first; then a device is looked for or added, opened,
 * and the named items are turned into indexes for one download, delete or view action. The browser
 * reports through signals, so each stage starts something and then serves the event loop until its
 * condition holds. Results gather in two maps by device path, and output and exit code are made
 * from these once the browser is idle.
 */
#include "cli/CameraCommand.h"

#include "app/AppDelegate.h"
#include "cli/CliContext.h"
#include "cli/ExitCode.h"
#include "cli/JsonText.h"
#include "cli/PhotoPropertiesCommand.h"
#include "photos/CameraBrowser.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace tagmoor::cli {

namespace {

// Serves the event loop until done() holds (checked after each browser signal).
void waitUntil(CameraBrowser &browser, const std::function<bool()> &done)
{
    // Asked before the loop starts: if the work is already finished, no further signal may come to
    // end the wait.
    if (done())
        return;
    QEventLoop loop;
    // Captures locals by reference. That holds because the loop is the context object of the
    // connections, so they end with it when this function returns.
    const auto check = [&] {
        if (done())
            loop.quit();
    };
    QObject::connect(&browser, &CameraBrowser::changed, &loop, check);
    QObject::connect(&browser, &CameraBrowser::devicesReported, &loop, check);
    QObject::connect(&browser, &CameraBrowser::busyChanged, &loop, check);
    // There is no time limit; the wait lasts until one of the three signals finds done() true.
    loop.exec();
}

void printJson(Console &console, const QJsonArray &array)
{
    console.out(jsonText(array));
}

} // namespace

QString CameraCommand::summary() const
{
    return QStringLiteral("list, download and delete the photos of a camera or phone");
}

QString CameraCommand::usage() const
{
    return QStringLiteral("[--camera MODEL --port PORT] list|items|download [--edit]|delete|view-exif [ITEM...]");
}

QString CameraCommand::help() const
{
    return QStringLiteral(
        "usage: tagmoor-cli camera list\n"
        "       tagmoor-cli camera [--camera MODEL --port PORT] items [--json]\n"
        "       tagmoor-cli camera [--camera MODEL --port PORT] download [--edit] ITEM...\n"
        "       tagmoor-cli camera [--camera MODEL --port PORT] delete ITEM...   (needs --yes)\n"
        "       tagmoor-cli camera [--camera MODEL --port PORT] view-exif ITEM...\n"
        "\n"
        "Works on the connected camera or phone found last, or on the device given by\n"
        "its driver model and port (one the search does not find, for example\n"
        "--camera \"Directory Browse\" --port disk:/some/folder).\n"
        "\n"
        "  list        the devices found: model and port\n"
        "  items       the photos and movies on the device: folder, name, MIME type, size\n"
        "  download    copies the items into the storage folder (never over a file there:\n"
        "              a taken name gets a number, \"IMG_0001 2.JPG\"); --edit also adds\n"
        "              them to the photo list\n"
        "  delete      deletes the items from the device after the confirmation\n"
        "  view-exif   downloads the photos and prints their properties as\n"
        "              'photo properties' does (movies are skipped)\n"
        "\n"
        "ITEM is the item's path on the device, \"FOLDER/NAME\" as 'items' prints it.\n"
        "Exit code 2 when no device is found, an item is not on it, or a download or\n"
        "delete failed (each failure is named on stderr).\n");
}

// Wrong usage returns before the browser is touched, so a mistyped command has no effect on a
// device.
int CameraCommand::run(CliContext &context, const QStringList &arguments)
{
    QString model, port, sub;
    // Starts from the program-wide option; a --json among the command's own arguments can only
    // switch it on.
    bool json = context.options().json, edit = false;
    QStringList items;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == QLatin1String("--camera") || argument == QLatin1String("--port")) {
            // Checked before the index moves on. The following argument is then taken as the value
            // whatever it looks like, even with leading dashes.
            if (i + 1 >= arguments.size())
                return context.usageError(*this, QStringLiteral("%1 needs a value").arg(argument));
            (argument == QLatin1String("--camera") ? model : port) = arguments.at(++i);
        } else if (argument == QLatin1String("--json")) {
            json = true;
        } else if (argument == QLatin1String("--edit")) {
            edit = true;
        } else if (argument.startsWith(QLatin1String("--"))) {
            return context.usageError(*this, QStringLiteral("unknown option \"%1\"").arg(argument));
        } else if (sub.isEmpty()) {
            sub = argument;
        } else {
            items << argument;
        }
    }
    static const QStringList subCommands{QStringLiteral("list"), QStringLiteral("items"), QStringLiteral("download"),
                                         QStringLiteral("delete"), QStringLiteral("view-exif")};
    if (sub.isEmpty())
        return context.usageError(*this, QStringLiteral("missing sub-command"));
    if (!subCommands.contains(sub))
        return context.usageError(*this, QStringLiteral("unknown sub-command \"%1\"").arg(sub));
    // True when exactly one of the two is given; a device needs both to be addressed.
    if (model.isEmpty() != port.isEmpty())
        return context.usageError(*this, QStringLiteral("--camera and --port go together"));
    // Download, delete and view-exif need at least one item, list and items accept none; both
    // directions are refused below.
    const bool takesItems = sub != QLatin1String("list") && sub != QLatin1String("items");
    if (takesItems && items.isEmpty())
        return context.usageError(*this, QStringLiteral("no ITEM given"));
    if (!takesItems && !items.isEmpty())
        return context.usageError(*this, QStringLiteral("\"%1\" takes no ITEM").arg(sub));
    if (edit && sub != QLatin1String("download"))
        return context.usageError(*this, QStringLiteral("--edit goes with download"));

    AppDelegate &app = context.app();
    CameraBrowser &browser = app.cameraBrowser();
    // Nothing here shows pictures, so the browser need not make any.
    browser.setMakesThumbnails(false);
    bool reported = false;
    // Connected before the search starts, so a report sent during the call itself is not missed.
    // The flag keeps that report for the wait below.
    QObject::connect(&browser, &CameraBrowser::devicesReported, &browser, [&reported] { reported = true; });
    // A device named by the user replaces the search; discovery is not started then.
    if (!model.isEmpty())
        browser.addDevice({model, port});
    else
        browser.startDiscovery();
    waitUntil(browser, [&] { return reported; });

    // Answered before any device is opened. Finding none is no failure: the output is empty, or an
    // empty array with --json.
    if (sub == QLatin1String("list")) {
        QJsonArray array;
        for (const auto &device : browser.devices()) {
            if (json)
                array.append(QJsonObject{{QStringLiteral("model"), device->id().model},
                                         {QStringLiteral("port"), device->id().port}});
            else
                context.console().out(QStringLiteral("%1\t%2\n").arg(device->id().model, device->id().port));
        }
        if (json)
            printJson(context.console(), array);
        return ExitDone;
    }

    if (!browser.currentDevice()) {
        context.console().err(QStringLiteral("tagmoor-cli camera: no camera or phone is connected\n"));
        return ExitAlert;
    }
    app.OpenDeviceAction();
    // Returns at once if opening is already over.
    waitUntil(browser, [&] { return !browser.isBusy(); });
    // Asked again, since the current device can change while the event loop runs. A status text
    // that is not empty means it did not open.
    if (!browser.currentDevice() || !browser.currentDevice()->status().isEmpty())
        return ExitAlert; // the alert said why

    if (sub == QLatin1String("items")) {
        QJsonArray array;
        for (const IKImageItemPtr &record : browser.items()) {
            const CameraDeviceItem *item = browser.itemOf(record);
            // A record with no device item behind it has no folder, name or size to print.
            if (!item)
                continue;
            const CameraFile &file = item->file();
            if (json)
                array.append(QJsonObject{{QStringLiteral("folder"), file.folder},
                                         {QStringLiteral("name"), file.name},
                                         {QStringLiteral("mimeType"), file.mimeType},
                                         {QStringLiteral("size"), file.size},
                                         {QStringLiteral("kind"), record->fileType()}});
            else
                context.console().out(QStringLiteral("%1\t%2\t%3\t%4\n")
                                          .arg(file.folder, file.name, file.mimeType)
                                          .arg(file.size));
        }
        if (json)
            printJson(context.console(), array);
        return ExitDone;
    }

    // All items are resolved before any action starts. With three items to delete and the third
    // misspelled, nothing is deleted.
    QList<int> selection;
    for (const QString &item : items) {
        const int index = browser.indexOfDevicePath(item);
        if (index < 0) {
            context.console().err(QStringLiteral("tagmoor-cli camera: no item \"%1\" on the device\n").arg(item));
            return ExitAlert;
        }
        selection << index;
    }

    // What each item's download or delete came to, by device path.
    QHash<QString, QString> landed, failed;
    // Both handlers are connected before the action, so items that finish while it is being
    // started are counted. An empty error text means success, and landed then holds the local
    // path.
    QObject::connect(&browser, &CameraBrowser::downloadFinished, &browser,
                     [&](const QString &devicePath, const QString &localPath, const QString &error) {
                         (error.isEmpty() ? landed : failed).insert(devicePath, error.isEmpty() ? localPath : error);
                     });
    // A deleted item has no local path, so its entry in landed holds empty text and only the
    // presence of the key carries meaning.
    QObject::connect(&browser, &CameraBrowser::deleteFinished, &browser,
                     [&](const QString &devicePath, const QString &error) {
                         (error.isEmpty() ? landed : failed).insert(devicePath, error);
                     });
    // One call takes the whole selection. Movies in a view-exif selection are not downloaded and
    // so end up in neither map.
    if (sub == QLatin1String("download"))
        edit ? app.DownloadImportEditePhotoAction(selection) : app.DownloadPhotoAction(selection);
    else if (sub == QLatin1String("delete"))
        app.DeletePhotoAction(selection);
    else
        app.ViewExifData(selection);
    waitUntil(browser, [&] { return !browser.isBusy(); });

    // The alerts are asked too, because an action can be stopped without an error being reported
    // for a single item.
    const bool ok = failed.isEmpty() && !context.alerts().stopped();
    QStringList paths;
    QJsonArray array;
    // Follows the order of the command line, not the order in which the items finished.
    for (const QString &item : items) {
        // The maps are keyed with a leading slash, while the user may leave it out: "DCIM/A.JPG"
        // is looked up as "/DCIM/A.JPG".
        const QString key = item.startsWith(QLatin1Char('/')) ? item : QLatin1Char('/') + item;
        // Failed or skipped items get no line here; those that succeeded are listed even when
        // others failed.
        if (!landed.contains(key))
            continue;
        if (sub == QLatin1String("view-exif")) {
            // Only collected for now, so that the properties of all photos are printed by one call
            // after the loop.
            paths << landed.value(key);
        } else if (sub == QLatin1String("download")) {
            if (json)
                array.append(QJsonObject{{QStringLiteral("item"), key}, {QStringLiteral("path"), landed.value(key)}});
            else
                context.console().out(QStringLiteral("%1 -> %2\n").arg(key, landed.value(key)));
        } else {
            if (json)
                array.append(QJsonObject{{QStringLiteral("item"), key}, {QStringLiteral("deleted"), true}});
            else
                context.console().out(QStringLiteral("deleted %1\n").arg(key));
        }
    }
    if (sub == QLatin1String("view-exif")) {
        for (const QString &item : items) {
            const QString key = item.startsWith(QLatin1Char('/')) ? item : QLatin1Char('/') + item;
            // In neither map means that no download was reported. The note goes to the error
            // stream and keeps the standard output valid JSON under --json.
            if (!landed.contains(key) && !failed.contains(key))
                context.console().err(QStringLiteral("note: %1: skipped (a movie)\n").arg(key));
        }
        // With movies only there is nothing to print, and that counts as success unless something
        // failed.
        if (paths.isEmpty())
            return ok ? ExitDone : ExitAlert;
        const int status = printPhotoProperties(context.console(), paths, json);
        // Needs both a clean download and a clean printout: if one of two photos failed, the other
        // is still printed but the command ends with ExitAlert.
        return ok && status == ExitDone ? ExitDone : ExitAlert;
    }
    // Reached by download and delete alone, as the other sub-commands have returned. The array is
    // printed even when it is empty.
    if (json)
        printJson(context.console(), array);
    return ok ? ExitDone : ExitAlert;
}

} // namespace tagmoor::cli
