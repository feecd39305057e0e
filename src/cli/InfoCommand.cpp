#include "cli/InfoCommand.h"

#include "app/AppDelegate.h"
#include "cli/CliContext.h"
#include "cli/ExitCode.h"
#include "cli/JsonText.h"
#include "library/RecordJson.h"
#include "model/FileTypes.h"
#include "photos/PhotoRecord.h"
#include "platform/NativeFile.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>

namespace tagmoor::cli {

std::vector<IKImageItemPtr> importForInfo(AppDelegate &app, const QStringList &paths)
{
    // The list may already hold items, so its length now marks where the new ones start: 3 before
    // and 5 after gives the items at 3 and 4.
    const size_t before = app.localPhotoItemArray().size();
    app.importMediaItemsThreader(paths);
    // The list must not be read before this wait, or records still being imported could be
    // missing.
    app.media().waitForImports();
    const ItemList &items = app.localPhotoItemArray();
    // The min keeps the start inside the list if it has become shorter meanwhile; the result is
    // then empty.
    return {items.begin() + qsizetype(std::min(before, items.size())), items.end()};
}

QString InfoCommand::summary() const
{
    return QStringLiteral("import media files or folders and print their records");
}

QString InfoCommand::help() const
{
    return QStringLiteral(
        "usage: tagmoor-cli info PATH...\n"
        "\n"
        "Imports each PATH as the window's import does: a file is read on its own\n"
        "(with its stream description), a folder is scanned depth first. Files of\n"
        "other kinds are skipped. Prints one block of \"key: value\" lines per\n"
        "record, values that a file does not have left out.\n"
        "\n"
        "With --json: a JSON array, one object per record, under the keys listed\n"
        "in docs/cli-json.md (title, artist, albumArtist, trackNumber, latitude,\n"
        "pixelWidth, duration, ...); dates in ISO 8601 with their offset, GPS as\n"
        "signed decimal degrees, the artwork as {\"width\", \"height\"}.\n"
        "\n"
        "Example: tagmoor-cli --json info ~/Videos/clip.mov ~/Music\n");
}

int InfoCommand::run(CliContext &context, const QStringList &arguments)
{
    QStringList paths;
    for (const QString &arg : arguments) {
        if (arg.startsWith(QLatin1String("--")))
            return context.usageError(*this, QStringLiteral("unknown option \"%1\"").arg(arg));
        paths.append(QDir::cleanPath(QDir::current().absoluteFilePath(arg)));
    }
    if (paths.isEmpty())
        return context.usageError(*this, QStringLiteral("no PATH given"));

    std::vector<IKImageItemPtr> records = importForInfo(context.app(), paths);
    // Photos, which the media import leaves out, as their records.
    const FileDates &dates = context.app().services().fileDates;
    for (const QString &path : paths) {
        if (!pathStatus(path).isFile || !isImageFile(path) || isVideoFile(path) || isAudioFile(path))
            continue;
        if (IKImageItemPtr record = photos::readPhotoRecord(path, dates.creationDate(path), dates.modificationDate(path)))
            records.push_back(std::move(record));
    }
    if (context.options().json) {
        context.console().out(
            jsonArrayText(records.size(), [&records](size_t i) { return library::recordToJson(*records[i]); }));
        return ExitDone;
    }
    QString text;
    for (size_t i = 0; i < records.size(); ++i) {
        if (i > 0)
            text += QLatin1Char('\n');
        text += library::recordToText(*records[i]);
    }
    context.console().out(text);
    return ExitDone;
}

} // namespace tagmoor::cli
