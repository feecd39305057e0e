// The controller's rename commands: the window's controls as plain state,
// the plan shown before anything moves, one worker per run that hands each
// file to the main thread (where the record follows the file), and the undo
// of the last run from its journal.
#include "app/AppDelegate.h"

#include "batch/RenameTemplate.h"
#include "platform/FileDates.h"
#include "platform/FileViewer.h"
#include "platform/MainThread.h"
#include "platform/NativePath.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>

namespace tagmoor {

// photoBrowserFirst is an index into m_items, not a table row. It is passed on unchecked, and -1
// or an index past the end leaves the custom text empty.
void AppDelegate::ShowRenameWindowAction(int photoBrowserFirst)
{
    m_renameWindow.visible = true;
    ClickRenamewithCustomtextAction(photoBrowserFirst);
}

// Switches the window to custom text mode. The mode is spread over several flags that must change
// together: useCustomName is what renameSettings() reads, while the three button flags hold the
// choice shown, with only customerFileNameBtn left on.
void AppDelegate::ClickRenamewithCustomtextAction(int photoBrowserFirst)
{
    RenameWindowState &w = m_renameWindow;
    w.tagControlsEnabled = false;
    w.dateFormatEnabled = false;
    m_window.renameDateFormat.selectTitle(QStringLiteral("Please Choose Date format"));
    w.seqNumBtn = false;
    w.customNameEnabled = w.checkStartNumberEnabled = true;
    w.customNamelab.clear();
    w.useCustomName = true;
    w.customerFileNameBtn = true;
    w.metaFileNameBtn = w.keepCurrentFileNameBtn = false;
    // completeBaseName() drops only the last suffix, so "beach.day.jpg" gives the custom text
    // "beach.day".
    if (photoBrowserFirst >= 0 && size_t(photoBrowserFirst) < m_items.size())
        w.customNamelab = QFileInfo(m_items[size_t(photoBrowserFirst)]->fileName()).completeBaseName();
}

// The counterpart of the custom text mode. The custom text itself is kept, and renameSettings()
// still copies it, so useCustomName has to be false here.
void AppDelegate::ClickRenamewithMetadataAction()
{
    RenameWindowState &w = m_renameWindow;
    w.tagControlsEnabled = true;
    w.customNameEnabled = w.checkStartNumberEnabled = false;
    w.useCustomName = false;
    w.metaFileNameBtn = true;
    w.customerFileNameBtn = w.keepCurrentFileNameBtn = false;
}

// Replaces the whole template, so tags inserted earlier are dropped in both cases.
void AppDelegate::KeepExistingFileNameAction()
{
    m_renameWindow.filenameFormatstrlab =
        m_renameWindow.keepFileNameBtn ? QStringLiteral("{Existing File Name}") : QString();
}

void AppDelegate::InsertPhotoTagsFileNameAction()
{
    const QString tag = m_window.renameTag.selectedTitle();
    // The title is compared exactly; with another title, or nothing selected, the tag does not go
    // to the beginning.
    const bool atBeginning = m_window.renameTagPosition.selectedTitle() == QLatin1String("the beginning of filename");
    m_renameWindow.filenameFormatstrlab = batch::insertTag(m_renameWindow.filenameFormatstrlab, tag, atBeginning);
    if (tag == QLatin1String("Camera Date"))
        m_renameWindow.dateFormatEnabled = true;
    // The pop-up goes back to its prompt only after its title was read into tag and used.
    m_window.renameTag.selectTitle(QStringLiteral("Insert media metadata tag(s)"));
}

void AppDelegate::CloseRenameWindowAction()
{
    m_renameWindow.filenameFormatstrlab = QStringLiteral("{Existing File Name}");
    m_renameWindow.visible = false;
}

// Copies the controls into a value, so later clicks in the window do not reach a plan made from
// it. While no date format is chosen, the prompt title itself is passed as dateFormat.
batch::RenameSettings AppDelegate::renameSettings() const
{
    const RenameWindowState &w = m_renameWindow;
    batch::RenameSettings s;
    s.useCustomName = w.useCustomName;
    s.customText = w.customNamelab;
    s.numberCustomText = w.checkStartNumber;
    s.nameTemplate = w.filenameFormatstrlab;
    s.numberTemplate = w.seqNumBtn;
    s.dateFormat = m_window.renameDateFormat.selectedTitle();
    s.replaceInvalid = w.replaceInvaidStrBtn;
    return s;
}

// Also builds the plan that SaveChangesRenameWindowAction() runs, so preview and run follow the
// same rules. A file without a creation date gets a null QDateTime.
batch::RenamePlan AppDelegate::renamePreview(const QList<int> &selectedRows) const
{
    const FileDates &dates = m_services.fileDates;
    return batch::planRename(recordsAt(selectedRows), renameSettings(), [&dates](const QString &path) {
        return dates.creationDate(path).value_or(QDateTime());
    });
}

bool AppDelegate::SaveChangesRenameWindowAction(const QList<int> &selectedRows)
{
    // A second start would overwrite the counters and stop flag of the run in progress.
    if (m_renameRun.running())
        return false;
    m_renameWindow.visible = false;
    // Settings and records are read here, on the main thread; the worker only moves files.
    const batch::RenamePlan plan = renamePreview(selectedRows);
    m_renameRun.done = 0;
    m_renameRun.revealed = false;
    m_renameRun.total = int(plan.size());
    // Each run gets a new flag, because one raised by StopRenameAction() stays raised. The worker
    // holds its own reference, so the flag outlives a replacement of the member.
    m_renameRun.stop = std::make_shared<std::atomic_bool>(false);
    auto stop = m_renameRun.stop;
    // The plan is captured by value since this method returns while the worker still uses it. The
    // controller is captured as a bare pointer and must outlive the run.
    m_renameRun.worker = MainThread::startWorker([this, plan, stop] { ReNameLocalphotowithFileThreader(plan, stop); });
    return true;
}

// Runs on the worker. The lambdas may capture outcome and report by reference only because
// runAndWait() returns after the main thread has finished with them.
void AppDelegate::ReNameLocalphotowithFileThreader(const batch::RenamePlan &plan,
                                                   std::shared_ptr<std::atomic_bool> stop)
{
    const batch::RenameReport report = batch::runRenamePlan(
        plan, batch::RenameJournal(),
        [this](const batch::RenameOutcome &outcome) {
            MainThread::runAndWait([this, &outcome] { RefreshRenamePhotoProcessToMainThread(outcome); });
        },
        stop.get());
    MainThread::runAndWait([this, &report] { RenamePhotoFinishedHanderToMainThread(report); });
}

void AppDelegate::RefreshRenamePhotoProcessToMainThread(const batch::RenameOutcome &outcome)
{
    // Counts every outcome reported, including files that were not moved.
    ++m_renameRun.done;
    if (outcome.moved && outcome.item) {
        // The record follows the file only once the move is verified.
        outcome.item->setFilePath(outcome.to);
        outcome.item->setFileName(displayPath(QFileInfo(outcome.to).fileName()));
        reloadRecord(outcome.item);
        // Only the first file moved is revealed: if file 1 of 3 fails, file 2 is shown and file 3
        // is not.
        if (!m_renameRun.revealed)
            m_services.fileViewer.revealFile(outcome.to, storagelocation());
        m_renameRun.revealed = true;
    }
    if (m_renameProgress)
        m_renameProgress();
}

void AppDelegate::RenamePhotoFinishedHanderToMainThread(const batch::RenameReport &report)
{
    m_renameWindow.visible = false;
    m_renameWindow.keepFileNameBtn = true;
    m_renameWindow.filenameFormatstrlab = QStringLiteral("{Existing File Name}");
    // The report is stored before the worker handle is cleared, and the progress handler comes
    // last so that it sees both.
    m_renameRun.lastReport = report;
    m_renameRun.worker.clear();
    if (m_renameProgress)
        m_renameProgress();
}

// Only raises the flag and returns; use waitForRename() to wait for the end. Before the first run
// there is no flag and nothing happens.
void AppDelegate::StopRenameAction()
{
    if (m_renameRun.stop)
        m_renameRun.stop->store(true);
}

// Call on the main thread. Events must keep being processed here, because the worker blocks in
// runAndWait() until the main thread serves it; a plain join would leave each waiting for the
// other.
void AppDelegate::waitForRename()
{
    while (m_renameRun.running())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// Returns an empty list, with nothing undone, while a run is in progress.
QList<batch::UndoStep> AppDelegate::UndoLastRenameAction()
{
    if (m_renameRun.running())
        return {};
    const QList<batch::UndoStep> steps = batch::RenameJournal().undo();
    for (const batch::UndoStep &step : steps) {
        if (!step.ok())
            continue;
        // No early exit: each record listed for the same file follows it. For a step from "b.jpg"
        // back to "a.jpg", records at "b.jpg" are set to "a.jpg" and read again.
        for (const IKImageItemPtr &item : m_items)
            if (item->filePath() == step.from) {
                item->setFilePath(step.to);
                item->setFileName(displayPath(QFileInfo(step.to).fileName()));
                reloadRecord(item);
            }
    }
    return steps;
}

} // namespace tagmoor
