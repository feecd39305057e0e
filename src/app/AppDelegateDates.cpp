// The controller's batch date commands: the multi-date window over media and
// photos, and the camera dates taken from file names. Every command plans
// first (so an invalid text writes nothing), writes copies into the storage
// folder (never over a source), then checks each copy and reports per file.
#include "app/AppDelegate.h"

#include "batch/NameDate.h"
#include "model/DateText.h"
#include "model/FileTypes.h"
#include "photos/PhotoDates.h"
#include "photos/PhotoReading.h"
#include "photos/PhotoRewrite.h"
#include "platform/Alerts.h"
#include "platform/FileDates.h"
#include "platform/Log.h"
#include "platform/NativeFile.h"
#include "platform/media/MediaAsset.h"
#include "writers/DatePlacement.h"
#include "writers/MetadataCommands.h"
#include "writers/OutputPathPlanner.h"
#include "writers/SafeFileOps.h"
#include "writers/StandardWriterEnvironment.h"
#include "writers/WriteTracker.h"

#include <QFileInfo>

#include <algorithm>

namespace tagmoor {

namespace {

// Shared by both save actions, media and photo. They raise this alert when the plan is marked
// invalid and return an empty result list before anything is written.
const char kInvalidDateTitle[] = "Invalid date format";
const char kInvalidDateText[] = "Input the valid date format: YYYY:MM:DD HH:MM:SS or YYYY-MM-DD HH:MM:SS";

// Gathers what the planners need from two places: the fields of the multi-date window, and the
// shift unit, which lives in the main window's state. The braces fill the struct by position, so
// this order must match the field order of MultiDateInputs.
batch::MultiDateInputs inputsOf(const MultiDateWindowState &w, const WindowState &controls)
{
    return {w.mutSetDatelab, w.AddDateNumBtn, w.AddDateNumlab, controls.dateShiftUnit.selectedTitle(), w.AddTimeBtn,
            w.amounts};
}

// Compares with a tolerance of one second, so a stored date that lost its fraction still matches.
// 10:00:00 and 10:00:01 count as equal, 10:00:00 and 10:00:02 do not. A missing or invalid date on
// either side never matches, which makes an unreadable date fail the checks below.
bool sameMoment(const std::optional<QDateTime> &a, const QDateTime &b)
{
    return a && a->isValid() && b.isValid() && qAbs(a->secsTo(b)) <= 1;
}

// The outputs of a run over the plan's files: never over one of them.
writers::OutputPathPlanner plannerFor(const batch::DatePlan &plan, const QString &storage)
{
    QStringList sources;
    for (const batch::DateAssignment &a : plan.items)
        sources << a.file;
    return writers::OutputPathPlanner(storage, sources);
}

// The output for source: the planner's, but never the source itself.
QString outputFor(writers::OutputPathPlanner &planner, const QString &storage, const QString &source,
                  const QString &fileName, const QString &wanted = {})
{
    // A non-empty wanted path is claimed as it stands; otherwise the planner derives one from the
    // file name. Both go through the same planner, so keep one planner for a whole run.
    QString output = wanted.isEmpty() ? planner.claim(source, fileName) : planner.claimPath(source, wanted);
    // Paths are compared in normalised form, so another spelling of the source path is caught too.
    // Numbering starts at 2 and moves on until the claimed path differs from the source. The
    // numbered names go directly under storage, even when wanted pointed elsewhere.
    for (int n = 2; writers::normalisedPath(output) == writers::normalisedPath(source); ++n)
        output = planner.claimPath(source, writers::plainOutputPath(storage, writers::numberedName(fileName, n)));
    return output;
}

// Whether the copy's own metadata holds the date (a failed export falls back to a plain copy).
bool videoCarriesDate(const QString &path, const QDateTime &date)
{
    const auto asset = media::MediaAsset::open(path);
    if (!asset)
        return false;
    // One matching date item is enough. Items whose identifier has no known date form are skipped,
    // so a date that merely appears in some other text field does not count as proof.
    for (const media::MetadataItem &item : asset->metadata())
        if (writers::dateFormOf(item.identifier()) && sameMoment(batch::readAnyDate(item.stringValue()), date))
            return true;
    return false;
}

} // namespace

void AppDelegate::EditvideofileDateInfoAction(const QList<int> &selectedRows)
{
    const QList<IKImageItemPtr> records = recordsAt(selectedRows);
    if (records.isEmpty())
        return;
    MultiDateWindowState &w = m_multiDate;
    const IKImageItem &first = *records.first();
    // The placeholder comes from the first selected record alone. A text of three pieces, such as
    // "2024:05:01 10:20:30 +0200", loses its last piece and shows "2024:05:01 10:20:30"; a text of
    // another shape is shown whole. Without a shoot date the file's creation date stands in.
    if (!first.shootDateStr().isEmpty()) {
        const QStringList pieces = first.shootDateStr().split(u' ');
        w.mutSetDatePlaceholder = pieces.size() == 3 ? pieces[0] + u' ' + pieces[1] : first.shootDateStr();
    } else {
        w.mutSetDatePlaceholder =
            fileDateText(m_services.fileDates.creationDate(first.filePath()).value_or(QDateTime()));
    }
    w.visible = true;
    w.forPhotos = false;
    w.clearFields();
    // Set after clearFields, so the window opens with the shift switched off, an amount of 1 and
    // the unit at seconds. The unit sits outside the window's own state and has to be set
    // separately.
    w.AddDateNumBtn = false;
    w.AddDateNumlab = QStringLiteral("1");
    m_window.dateShiftUnit.selectTitle(QStringLiteral("Second"));
}

void AppDelegate::ClickAddTimeAction()
{
    // The two flags act as a radio pair, so each click sets both. Only AddTimeBtn reaches the
    // planners through inputsOf; keep them opposite or the window and the plan will disagree.
    m_multiDate.AddTimeBtn = true;
    m_multiDate.RemoveTimeBtn = false;
}

void AppDelegate::ClickRemoveTimeAction()
{
    m_multiDate.RemoveTimeBtn = true;
    m_multiDate.AddTimeBtn = false;
}

void AppDelegate::openPanelDidEnd3(const QStringList &chosenPaths)
{
    // An empty choice leaves an earlier sample in place.
    if (chosenPaths.isEmpty())
        return;
    const QString path = chosenPaths.first();
    const auto reading = photos::readPhoto(path);
    // An unreadable photo is passed as a null pointer, leaving the file's own creation and
    // modification dates as the remaining input for the texts.
    const photos::PhotoDateTexts texts =
        photos::dateWindowTexts(reading ? &reading->properties : nullptr,
                                m_services.fileDates.creationDate(path).value_or(QDateTime()),
                                m_services.fileDates.modificationDate(path).value_or(QDateTime()));
    m_multiDate.sample = batch::SamplePhoto{path, texts.original, texts.digitized, {}, {}};
}

batch::DatePlan AppDelegate::mediaDatePlan(const QList<int> &selectedRows) const
{
    const FileDates &dates = m_services.fileDates;
    // The planner gets file dates through this callback, where an invalid QDateTime means that no
    // creation date is known. Planning only reads, so it can run again without touching a file.
    return batch::planMediaDates(recordsAt(selectedRows), inputsOf(m_multiDate, m_window),
                                 [&dates](const QString &path) { return dates.creationDate(path).value_or(QDateTime()); });
}

batch::DatePlan AppDelegate::photoDatePlan() const
{
    const FileDates &dates = m_services.fileDates;
    // Unlike the media plan, this one takes the current photo selection instead of row numbers,
    // and adds the sample photo, which is empty when none was chosen.
    return batch::planPhotoDates(selectedPhotoEntries(), inputsOf(m_multiDate, m_window), m_multiDate.sample,
                                 [&dates](const QString &path) { return dates.creationDate(path).value_or(QDateTime()); });
}

// Works in two passes: the first queues one write per usable item, the second checks the finished
// copies. Each plan item yields exactly one result in plan order, with or without an error, and
// the second pass depends on that to find the planned date by index.
QList<batch::DateResult> AppDelegate::writeMediaDates(const batch::DatePlan &plan, bool fromNames)
{
    QList<batch::DateResult> results;
    writers::MetadataCommands *commands = writerCommands();
    const QString storage = storagelocation();
    writers::OutputPathPlanner planner = plannerFor(plan, storage);
    // The count taken here is the cut-off for mid() below: with 3 failures already recorded, only
    // entries from index 3 on belong to this run. It must be read before the first SetDate.
    QList<int> written;
    // Failures of this run only: the tracker keeps those of earlier ones.
    const qsizetype earlierFailures = commands ? m_writerEnv->env().tracker.failures().size() : 0;
    for (const batch::DateAssignment &a : plan.items) {
        batch::DateResult r{a.file, a.from, a.to, {}, false, a.error};
        // The format table's date writer names the output: its bytes match its extension.
        const QString name = writers::MetadataCommands::dateOutputName(a.file, a.item->fileName());
        // Without commands there is no storage folder, and this replaces the plan's own error.
        // Otherwise the planner's error stays, and the name check applies only to items that had
        // none.
        if (!commands)
            r.error = QStringLiteral("no storage folder");
        else if (r.error.isEmpty() && name.isEmpty())
            r.error = QStringLiteral("not an audio or video file");
        if (!r.error.isEmpty()) {
            results << r;
            continue;
        }
        // Only dates taken from names, after a folder import, keep the source's place below the
        // imported folder. An empty string makes outputFor fall back to the plain file name.
        QString mirrored = fromNames && m_import.bImportLocalFolder
                               ? writers::mirroredOutputPath(storage, a.file, m_import.bImportLocalPath)
                               : QString();
        // For example, a mirrored "/out/trip/a.x" with the output name "a.y" becomes
        // "/out/trip/a.y".
        if (!mirrored.isEmpty() && name != a.item->fileName()) // the mirrored path with the output's extension
            mirrored = QFileInfo(mirrored).path() + QLatin1Char('/') + name;
        r.output = outputFor(planner, storage, a.file, name, mirrored);
        commands->SetDate(*a.item, r.output, a.to);
        // Stored before the append, so the size is the index the result is about to get. Items
        // that failed earlier never enter this list and keep their error.
        written << int(results.size());
        results << r;
    }
    // The tracker and the copies are read only after this wait; checking sooner could report a
    // copy as missing while it is still being written.
    waitForWrites();
    const QList<writers::WriteFailure> failures =
        commands ? m_writerEnv->env().tracker.failures().mid(earlierFailures) : QList<writers::WriteFailure>();
    // Each copy is checked: a failure is reported with the writer's reason, never counted as done.
    for (int i : std::as_const(written)) {
        batch::DateResult &r = results[i];
        const QDateTime date = plan.items[i].date;
        // Searched from the back, so the latest failure recorded for this output supplies the
        // reason.
        const auto failure = std::find_if(failures.rbegin(), failures.rend(),
                                          [&r](const writers::WriteFailure &f) { return f.output == r.output; });
        // The first failing check wins, from the most specific cause to the least: the writer's
        // reason, a missing copy, the date inside the copy, then the two file dates. The inner
        // date is checked only where the source's extension maps to a video reader.
        if (failure != failures.rend())
            r.error = failure->reason;
        else if (!pathStatus(r.output).exists)
            r.error = QStringLiteral("the copy could not be written");
        else if (const writers::FileFormat *format = writers::formatByExtension(r.file);
                 format && format->reader == MediaKind::Video && !videoCarriesDate(r.output, date))
            r.error = QStringLiteral("the date could not be written into the copy");
        else if (!sameMoment(m_services.fileDates.modificationDate(r.output), date))
            r.error = QStringLiteral("the modification date of the copy could not be set");
        else if (!sameMoment(m_services.fileDates.creationDate(r.output), date))
            r.error = QStringLiteral("the creation date could not be recorded (the file system keeps no extended attributes)");
        r.ok = r.error.isEmpty();
    }
    return results;
}

QList<batch::DateResult> AppDelegate::ClickMutiDateChangedSaveAction(const QList<int> &selectedRows)
{
    const batch::DatePlan plan = mediaDatePlan(selectedRows);
    // Returning here keeps the window open with its fields intact, so the text can be corrected.
    if (plan.invalid) {
        m_services.alerts.fail(QString::fromLatin1(kInvalidDateTitle), QString::fromLatin1(kInvalidDateText));
        return {};
    }
    m_multiDate.lastResults = writeMediaDates(plan, false);
    m_multiDate.clearFields();
    m_multiDate.visible = false;
    return m_multiDate.lastResults;
}

QList<batch::DateResult> AppDelegate::ClickMutiCreatedDateChangedSaveAction()
{
    const batch::DatePlan plan = photoDatePlan();
    if (plan.invalid) {
        m_services.alerts.fail(QString::fromLatin1(kInvalidDateTitle), QString::fromLatin1(kInvalidDateText));
        return {};
    }
    const QString storage = storagelocation();
    writers::OutputPathPlanner planner = plannerFor(plan, storage);
    QList<batch::DateResult> results;
    bool revealed = false;
    for (const batch::DateAssignment &a : plan.items) {
        batch::DateResult r{a.file, a.from, a.to, {}, false, a.error};
        if (storage.isEmpty() && r.error.isEmpty())
            r.error = QStringLiteral("no storage folder");
        if (!r.error.isEmpty()) {
            results << r;
            continue;
        }
        if (m_multiDate.photoExifDates) {
            // The photo's own capture dates, through the photo rewrite.
            QDateTime created = m_services.fileDates.creationDate(a.file).value_or(QDateTime());
            created = created.addMSecs(-created.time().msec()); // the plan's texts hold whole seconds
            // With no date typed, or with a sample photo, each photo's capture dates move by the
            // distance between its creation date and its planned date: 10:00:00 to 10:01:00 gives
            // 60 seconds. Otherwise the typed date is set for both capture dates.
            const photos::PhotoEdit edit = m_multiDate.mutSetDatelab.trimmed().isEmpty() || m_multiDate.sample
                                               ? photos::shiftPhotoDatesEdit(created.secsTo(a.date))
                                               : photos::setPhotoDatesEdit({a.to, a.to});
            const photos::RewriteResult rewritten = photos::rewritePhoto(a.file, a.item->fileName(), edit, planner);
            r.output = rewritten.output;
            r.error = rewritten.written() ? QString() : (rewritten.error.isEmpty() ? QStringLiteral("not a readable photo") : rewritten.error);
        } else {
            // The photo's bytes unchanged in a copy that carries the new file dates.
            r.output = outputFor(planner, storage, a.file, a.item->fileName());
            if (!writers::copyReplacing(a.file, r.output))
                r.error = QStringLiteral("the copy could not be written");
        }
        // File dates come last, because writing the copy's content would reset its modification
        // time. The reveal happens once per run, at the first copy produced, while the callback
        // runs for every copy.
        if (r.error.isEmpty()) {
            if (!m_services.fileDates.setModificationDate(r.output, a.date))
                r.error = QStringLiteral("the modification date of the copy could not be set");
            else if (!m_services.fileDates.setCreationDate(r.output, a.date))
                r.error = QStringLiteral("the creation date could not be recorded (the file system keeps no extended attributes)");
            if (!revealed)
                m_services.fileViewer.revealFile(a.file, storage);
            revealed = true;
            if (m_outputWritten)
                m_outputWritten(r.output);
        }
        r.ok = r.error.isEmpty();
        results << r;
    }
    m_multiDate.lastResults = results;
    m_multiDate.clearFields();
    m_multiDate.visible = false;
    return results;
}

void AppDelegate::ClickMutiDateChangedCancelAction()
{
    m_multiDate.sample.reset();
    m_multiDate.clearFields();
    m_multiDate.visible = false;
}

batch::DatePlan AppDelegate::nameDatePlan(const QList<int> &selectedRows) const
{
    batch::DatePlan plan;
    for (const IKImageItemPtr &record : recordsAt(selectedRows)) {
        batch::DateAssignment a{record, record->filePath(), record->shootDateStr(), {}, {}, {}};
        // A negative type means the suffix is not a video's. Such items stay in the plan with an
        // error, so writeMediaDates reports them without writing.
        if (GetViedoType(QFileInfo(record->filePath()).suffix()) < 0) {
            a.error = QStringLiteral("not a video");
        } else if (const auto found = batch::dateFromName(QFileInfo(record->fileName()).completeBaseName())) {
            a.to = found->text;
            a.date = found->date;
        } else {
            a.error = QStringLiteral("no date in name"); // the file keeps its dates
        }
        plan.items << a;
    }
    return plan;
}

QList<batch::DateResult> AppDelegate::ClickSetVideoDateFromFileNameAction(const QList<int> &selectedRows)
{
    // No alert is needed here: a name without a date is an error of its own item, and the other
    // files still go ahead.
    return writeMediaDates(nameDatePlan(selectedRows), true);
}

} // namespace tagmoor
