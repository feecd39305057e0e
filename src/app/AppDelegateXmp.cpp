// The controller's XMP sidecar import: the batch layer plans and writes; the
// controller supplies the file dates service, settles unsaved edits of the
// videos first and reads the replaced videos' records again at the end.
#include "app/AppDelegate.h"

#include "batch/VerifiedSidecarWriter.h"
#include "platform/MainThread.h"

#include <QFileInfo>
#include <QSet>

namespace tagmoor {

namespace {

// The files of the entries with the given outcome, as canonical paths.
QSet<QString> videosOf(const QList<batch::XmpImportEntry> &entries, batch::XmpImportEntry::Outcome outcome)
{
    QSet<QString> videos;
    for (const batch::XmpImportEntry &entry : entries)
        if (entry.outcome == outcome && !entry.video.isEmpty())
            videos.insert(QFileInfo(entry.video).canonicalFilePath());
    videos.remove(QString());
    return videos;
}

bool isAmong(const IKImageItemPtr &record, const QSet<QString> &videos)
{
    return record && videos.contains(QFileInfo(record->filePath()).canonicalFilePath());
}

} // namespace

QList<batch::XmpImportEntry> AppDelegate::previewXmpImport(const QStringList &chosenPaths) const
{
    return batch::planXmpImport(chosenPaths);
}

QList<batch::XmpImportEntry> AppDelegate::ScnXmpPhotosItemThreader(
    const QStringList &chosenPaths, const std::function<void(const batch::XmpImportEntry &)> &report)
{
    QList<batch::XmpImportEntry> entries = batch::planXmpImport(chosenPaths);
    batch::VerifiedSidecarWriter writer(m_services.fileDates);
    batch::runXmpImport(entries, writer, report);
    MainThread::runAndWait([this, &entries] { BatchScanXmpPhotosItemToMainThread(entries); });
    return entries;
}

void AppDelegate::BatchScanXmpPhotosItemToMainThread(const QList<batch::XmpImportEntry> &entries)
{
    const QSet<QString> replaced = videosOf(entries, batch::XmpImportEntry::Outcome::Written);
    if (replaced.isEmpty())
        return;
    // The same file may be listed more than once: every record of it follows.
    for (const IKImageItemPtr &record : m_items)
        if (isAmong(record, replaced))
            reloadRecord(record);
}

bool AppDelegate::resolveUnsavedEditsBeforeXmpImport(const QList<batch::XmpImportEntry> &planned)
{
    if (!hasUnsavedEdits())
        return true;
    const QSet<QString> videos = videosOf(planned, batch::XmpImportEntry::Outcome::Planned);
    if (std::none_of(m_pending.records.begin(), m_pending.records.end(),
                     [&videos](const IKImageItemPtr &record) { return isAmong(record, videos); }))
        return true;
    if (!resolveUnsavedEdits())
        return false;
    // A save reads the videos the run is about to replace: it ends first.
    waitForWrites();
    return true;
}

} // namespace tagmoor
