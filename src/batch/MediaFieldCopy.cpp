/*
 * Copies one field of a media file, its title, name or a date, into another field of an output
 * file. planMediaCopy works out a value and an output path for each record, or the reason to skip
 * it, and runMediaCopy then carries out the steps that have a path and no error. Two of the
 * commands copy the bytes unchanged through streamCopy and differ in the name or the file dates,
 * while the other two export the source again with an edited metadata list. Errors travel as
 * texts, and the empty text means success.
 */
#include "batch/MediaFieldCopy.h"

#include "batch/NoReplaceMove.h"
#include "batch/SafeFileName.h"
#include "platform/FileDates.h"
#include "platform/NativeFile.h"
#include "platform/NativePath.h"
#include "platform/media/MediaAsset.h"
#include "writers/OutputPathPlanner.h"
#include "writers/SessionExporter.h"
#include "writers/WriteKeys.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSemaphore>
#include <QTemporaryFile>

#include <unistd.h>

#include <cstdio>

namespace tagmoor::batch {

namespace {

// Upper bound of one read in streamCopy, 1048576 bytes, so memory use does not grow with the file.
constexpr qint64 kCopyPiece = 1 << 20;

struct CopyName {
    MediaCopy copy;
    const char *name;
};
// Serves both lookups below. A new MediaCopy value needs a row here, or it has no name and cannot
// be found by one.
constexpr CopyName kCopyNames[] = {
    {MediaCopy::TitleToName, "title-to-name"},
    {MediaCopy::NameToTitle, "name-to-title"},
    {MediaCopy::CameraDateToFileDates, "camera-date-to-file-dates"},
    {MediaCopy::CreatedDateToCameraDate, "created-date-to-camera-date"},
};

// Every item that holds a title in one of the places readers look.
bool isTitleItem(const media::MetadataItem &item)
{
    // Compared as whole identifiers with exact case, key space included.
    static const QStringList titles{QStringLiteral("id3/TIT2"), QStringLiteral("itsk/%A9nam"),
                                    QStringLiteral("udta/%A9nam"), QStringLiteral("mdta/com.apple.quicktime.title"),
                                    QStringLiteral("comn/title")};
    return titles.contains(item.identifier());
}

// Picks the items that the created-date command overwrites. Items with other identifiers pass
// through replaceItems unchanged.
bool isDateItem(const media::MetadataItem &item)
{
    static const QStringList dates{QStringLiteral("uiso/date"), QStringLiteral("udta/date"),
                                   QStringLiteral("mdta/com.apple.quicktime.creationdate")};
    return dates.contains(item.identifier());
}

// The source's items with every item of one kind holding value instead; fallback added when it had none.
media::MetadataItemList replaceItems(const media::MetadataItemList &source, bool (*matches)(const media::MetadataItem &),
                                     const QString &value, const media::MetadataItem &fallback)
{
    media::MetadataItemList items;
    bool replaced = false;
    // Taken by value, so the edit below leaves the source list as it was.
    for (media::MetadataItem item : source) {
        if (matches(item)) {
            item.value = value;
            // The old type described the old value and need not fit the new text.
            item.dataType.clear();
            replaced = true;
        }
        items << item;
    }
    // With titles under both id3 and itsk, both take the new value and nothing is added. Only a
    // list without a match gets the fallback, so readers find the value in either case.
    if (!replaced)
        items << fallback;
    return items;
}

// Renders the local wall time: 10:00 UTC becomes "12:00:00" on a machine two hours ahead. The
// fixed locale keeps the digits independent of the user's language settings.
QString dateText(const QDateTime &date)
{
    return QLocale(QStringLiteral("en_US")).toString(date.toLocalTime(), QStringLiteral("yyyy:MM:dd HH:mm:ss"));
}

// The wanted output, or the next free "name N.ext" when a source or an earlier output of this run stands there.
QString freeOutput(writers::OutputPathPlanner &planner, const IKImageItem &record, const QString &wanted)
{
    QString output = planner.claimPath(record.filePath(), wanted);
    // The planner may hand back the record's own source path, which must not become the output.
    // Numbers from 2 upwards are then claimed until the normalised paths differ.
    for (int n = 2; writers::normalisedPath(output) == writers::normalisedPath(record.filePath()); ++n)
        output = planner.claimPath(record.filePath(),
                                   QFileInfo(wanted).path() + QLatin1Char('/') + writers::numberedName(QFileInfo(wanted).fileName(), n));
    return output;
}

// The comparison works on the path text after "." and ".." are resolved, and does not look at the
// disk. The added slash keeps "/out2/a.mov" from counting as inside "/out". The folder itself does
// not count as inside.
bool insideFolder(const QString &path, const QString &folder)
{
    const QString clean = QDir::cleanPath(folder);
    return QDir::cleanPath(path).startsWith(clean + QLatin1Char('/'));
}

// The empty text when the export completed (notes then holds what it could not carry).
QString exportWith(const QString &source, const QString &output, const media::MetadataItemList &items,
                   QStringList *notes)
{
    writers::ExportOutcome outcome;
    {
        // Turns the callback interface into a blocking call. The callback writes to locals of this
        // function, so acquire has to wait for it before they go out of scope. It must be able to
        // run while this thread is blocked, without help from this thread's event loop.
        writers::SessionExporter exporter;
        QSemaphore done;
        exporter.start({source, output, items, media::OutputFileType::QuickTimeMovie},
                       [&](const writers::ExportOutcome &result) {
                           outcome = result;
                           done.release();
                       });
        done.acquire();
    }
    if (outcome.completed()) {
        *notes = outcome.notes;
        return {};
    }
    // An empty text would read as success to the caller, so a failure without a message gets a
    // general one.
    return outcome.error.isEmpty() ? QStringLiteral("the export failed") : outcome.error;
}

// Must run after the output is complete, because writing to it would change its modification date
// again. A date that cannot be read from the source is left out, and the results of the set calls
// do not affect the step.
void keepDates(FileDates &dates, const QString &source, const QString &output)
{
    const auto created = dates.creationDate(source);
    const auto modified = dates.modificationDate(source);
    if (modified)
        dates.setModificationDate(output, *modified);
    if (created)
        dates.setCreationDate(output, *created);
}

} // namespace

// The match is exact, so "Title-To-Name" gives nullopt.
std::optional<MediaCopy> mediaCopyNamed(const QString &name)
{
    for (const CopyName &c : kCopyNames)
        if (name == QLatin1String(c.name))
            return c.copy;
    return std::nullopt;
}

QString mediaCopyName(MediaCopy copy)
{
    for (const CopyName &c : kCopyNames)
        if (c.copy == copy)
            return QLatin1String(c.name);
    return {};
}

// The data goes to a temporary file that takes the output's name only as the last step. An error
// before that leaves an existing output untouched, and the temporary file is removed when its
// object is destroyed.
QString streamCopy(const QString &source, const QString &output, bool replace)
{
    QFile in;
    if (!openFile(in, source, QIODevice::ReadOnly))
        return QStringLiteral("%1 cannot be read: %2").arg(source, in.errorString());
    // The result is not checked here: without the folder, opening the temporary file below fails
    // and reports it.
    makePath(QFileInfo(output).path());
    // A short private name: the output's own may already use the whole 255 bytes.
    QTemporaryFile temporary(QFileInfo(output).path() + QStringLiteral("/.copy-XXXXXX.part"));
    if (!temporary.open())
        return QStringLiteral("no temporary file beside %1: %2").arg(output, temporary.errorString());
    QByteArray piece;
    while (!in.atEnd()) {
        piece = in.read(kCopyPiece);
        // An empty piece alone is no error; only together with the file's error state does it end
        // the copy.
        if (piece.isEmpty() && in.error() != QFile::NoError)
            return QStringLiteral("%1 cannot be read: %2").arg(source, in.errorString());
        if (temporary.write(piece) != piece.size())
            return QStringLiteral("%1 cannot be written: %2").arg(output, temporary.errorString());
    }
    // flush hands Qt's buffer to the system and fsync puts it on the disk. Both come before the
    // rename, so the final name does not appear on data that is still unwritten.
    if (!temporary.flush() || ::fsync(temporary.handle()) != 0)
        return QStringLiteral("%1 cannot be written").arg(output);
    // Temporary files are created for their owner only, so the source's permissions are taken over
    // before the file gets its name.
    temporary.setPermissions(in.permissions());
    if (replace) {
        // Both names are in one folder, so this replaces an existing output in a single step.
        if (std::rename(encodePath(temporary.fileName()).constData(), encodePath(output).constData()) != 0)
            return QStringLiteral("%1 cannot be put in place").arg(output);
        // The file now belongs to the output name, so the destructor has nothing left to remove.
        temporary.setAutoRemove(false);
        return {};
    }
    const MoveOutcome moved = moveWithoutReplacing(temporary.fileName(), output);
    if (moved.status == MoveOutcome::TargetExists)
        return QStringLiteral("%1 exists already; it is left as it is").arg(output);
    if (!moved.moved())
        return moved.error;
    temporary.setAutoRemove(false);
    return {};
}

QList<FieldCopyStep> planMediaCopy(MediaCopy copy, const QList<IKImageItemPtr> &records,
                                   const FieldCopyContext &context)
{
    QStringList sources;
    for (const IKImageItemPtr &record : records)
        sources << record->filePath();
    // The planner knows all the sources of the run, not just the current one, so one record's
    // output can be kept off another record's source.
    writers::OutputPathPlanner planner(context.storageFolder, sources);
    // The created-date command gets a plain path in the storage folder even after a folder import.
    const bool mirrored = !context.importRoot.isEmpty() && copy != MediaCopy::CreatedDateToCameraDate;
    QList<FieldCopyStep> steps;
    for (const IKImageItemPtr &record : records) {
        // Each record yields a step in the same order, also when it is skipped. A skipped step has
        // an error and an empty output.
        FieldCopyStep step;
        step.record = record;
        const QString wanted = mirrored ? writers::mirroredOutputPath(context.storageFolder, record->filePath(),
                                                                      context.importRoot)
                                        : writers::plainOutputPath(context.storageFolder, record->fileName());
        switch (copy) {
        case MediaCopy::TitleToName: {
            const QString title = record->fileTitle().trimmed();
            if (title.isEmpty()) {
                step.error = QStringLiteral("it has no title");
                break;
            }
            // These two names stand for folders in a path and can never name a file.
            if (title == QLatin1String(".") || title == QLatin1String("..")) {
                step.error = QStringLiteral("the title \"%1\" cannot be a file name").arg(title);
                break;
            }
            const SafeName name = safeFileName(record->fileTitle(), QFileInfo(record->fileName()).suffix());
            if (!name.ok()) {
                step.error = name.error;
                break;
            }
            step.value = name.name;
            // Only the last part changes, so mirrored subfolders stay: "/out/trip/a.mov" with the
            // name "Beach.mov" becomes "/out/trip/Beach.mov".
            const QString path = QFileInfo(wanted).path() + QLatin1Char('/') + name.name;
            if (!insideFolder(path, context.storageFolder)) {
                step.error = QStringLiteral("the name leaves the storage folder");
                break;
            }
            // The planner may number the output, so its file name can differ from step.value.
            step.output = freeOutput(planner, *record, path);
            break;
        }
        case MediaCopy::NameToTitle:
            // Cuts only the last suffix: "trip.day1.mov" gives the title "trip.day1".
            step.value = QFileInfo(record->fileName()).completeBaseName();
            step.replaced = record->fileTitle();
            step.output = freeOutput(planner, *record, wanted);
            break;
        case MediaCopy::CameraDateToFileDates:
            if (!record->shootDate().isValid()) {
                step.error = QStringLiteral("it has no camera date");
                break;
            }
            step.value = dateText(record->shootDate());
            step.output = freeOutput(planner, *record, wanted);
            break;
        case MediaCopy::CreatedDateToCameraDate: {
            // Without a FileDates object there is no date to read, and the record is skipped like
            // one whose date is unreadable.
            const auto created = context.dates ? context.dates->creationDate(record->filePath()) : std::nullopt;
            if (!created || !created->isValid()) {
                step.error = QStringLiteral("its creation date cannot be read");
                break;
            }
            step.value = dateText(*created);
            if (record->shootDate().isValid())
                step.replaced = dateText(record->shootDate());
            step.output = freeOutput(planner, *record, wanted);
            break;
        }
        }
        steps << step;
    }
    return steps;
}

void runMediaCopy(MediaCopy copy, QList<FieldCopyStep> &steps, const FieldCopyContext &context)
{
    // A failed step keeps its error and the loop goes on, so one bad file does not stop the rest.
    for (FieldCopyStep &step : steps) {
        if (!step.error.isEmpty() || step.output.isEmpty())
            continue;
        const QString source = step.record->filePath();
        switch (copy) {
        case MediaCopy::TitleToName:
            // Passing false means that a file which appeared at this path since the plan was made
            // is left alone and reported.
            step.error = streamCopy(source, step.output, false);
            if (step.error.isEmpty() && context.dates)
                keepDates(*context.dates, source, step.output);
            break;
        case MediaCopy::CameraDateToFileDates:
            // Here an existing file at the output path is replaced. keepDates is not called, since
            // the file dates are what this command changes: both are set to the camera date once
            // the copy is in place.
            step.error = streamCopy(source, step.output, true);
            if (step.error.isEmpty() && context.dates
                && !context.dates->setDates(step.output, step.record->shootDate(), step.record->shootDate()))
                step.error = QStringLiteral("the dates of %1 could not be set").arg(step.output);
            break;
        case MediaCopy::NameToTitle:
        case MediaCopy::CreatedDateToCameraDate: {
            const auto asset = media::MediaAsset::open(source);
            if (!asset || !asset->error().isEmpty()) {
                step.error = QStringLiteral("%1 does not open").arg(source);
                break;
            }
            // Both commands start from the full metadata list of the source, so items of other
            // kinds go to the exporter along with the changed ones.
            const media::MetadataItemList items =
                copy == MediaCopy::NameToTitle
                    ? replaceItems(asset->metadata(), isTitleItem, step.value,
                                   writers::keys::makeItem(writers::keys::kTitle, step.value))
                    : replaceItems(asset->metadata(), isDateItem, step.value,
                                   writers::keys::makeItem(writers::keys::kIsoDate, step.value));
            makePath(QFileInfo(step.output).path());
            step.error = exportWith(source, step.output, items, &step.notes);
            if (step.error.isEmpty() && context.dates)
                keepDates(*context.dates, source, step.output);
            break;
        }
        }
        step.written = step.error.isEmpty();
    }
}

} // namespace tagmoor::batch
