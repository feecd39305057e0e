// The controller's guard over the detail pane's edits: a change of the
// selection, a removal and every way of quitting settle unsaved edits first
// ("Save changes?"), and quitting stops the runs still writing files.
#include "app/AppDelegate.h"

#include "platform/Log.h"
#include "writers/ControllerInputs.h"
#include "writers/MetadataCommands.h"
#include "writers/StandardWriterEnvironment.h"
#include "writers/WriteTracker.h"

#include <QCoreApplication>

namespace tagmoor {

namespace {

// Keeps edits in the detail pane from being lost. captureShownPane stores the pane's texts in
// m_pending as a baseline, hasUnsavedEdits compares the pane with it, and resolveUnsavedEdits asks
// what to do with a difference. Selection changes and quitting go on only when that answer is
// true. m_pending also holds the records the edits belong to, so it must be kept in step with the
// selection.
QString tr(const char *text)
{
    return QCoreApplication::translate("AppDelegate", text);
}

// "clip.mov", or "clip.mov and 2 more files".
QString namesOf(const QList<IKImageItemPtr> &records)
{
    // The list can be empty while the pane still holds edits, so the question needs a neutral
    // wording.
    if (records.isEmpty())
        return tr("this file");
    const QString first = records.first()->fileName().isEmpty() ? records.first()->filePath()
                                                                : records.first()->fileName();
    if (records.size() == 1)
        return first;
    return QCoreApplication::translate("AppDelegate", "%1 and %n more file(s)", nullptr, int(records.size() - 1))
        .arg(first);
}

} // namespace

void AppDelegate::captureShownPane()
{
    m_pending.capture(m_media->shownPane(), writers::audioPaneFrom(m_media->audioPane()),
                      writers::videoPaneFrom(m_media->videoPane()));
}

// The flags are a cheap first test. A set flag alone is not enough: text typed and then changed
// back equals the baseline and counts as no edit.
bool AppDelegate::hasUnsavedEdits() const
{
    if (!m_edit.basicInfoChange && !m_edit.cameraInfoChange && !m_edit.gpsInfoChange)
        return false;
    return m_pending.differs(writers::audioPaneFrom(m_media->audioPane()),
                             writers::videoPaneFrom(m_media->videoPane()));
}

// True means the caller may go on, because nothing was pending or the edits were saved or
// discarded. False means it must leave everything as it is.
bool AppDelegate::resolveUnsavedEdits()
{
    if (!hasUnsavedEdits())
        return true;
    // The answer is cast straight to UnsavedEditsChoice, so the order of the buttons must match
    // that enum.
    const int answer = m_services.alerts.show(
        {tr("Save changes?"), tr("The edits of %1 have not been saved.").arg(namesOf(m_pending.records)),
         {tr("Save"), tr("Discard"), tr("Cancel")}, AlertRole::Confirmation});
    switch (UnsavedEditsChoice(answer)) {
    case UnsavedEditsChoice::Save: {
        writers::MetadataCommands *commands = writerCommands();
        if (!commands) {
            m_services.alerts.fail(tr("The changes could not be saved."), tr("There is no storage folder."));
            return false;
        }
        if (m_pending.records.isEmpty()) {
            m_services.alerts.fail(tr("The changes could not be saved."), tr("The edited files are no longer listed."));
            return false;
        }
        commands->SaveMeidaFileChangesAction(m_pending.records, writers::saveInputsOf(*this));
        // The texts just handed over become the new baseline, so they are not asked about again.
        captureShownPane();
        return true;
    }
    case UnsavedEditsChoice::Discard:
        // Puts the baseline texts back into the pane, so it shows what it held before the edits.
        if (m_pending.pane == library::PaneKind::Audio)
            writers::applyTexts(m_pending.audioShown, m_media->audioPane());
        else if (m_pending.pane == library::PaneKind::Video)
            writers::applyTexts(m_pending.videoShown, m_media->videoPane());
        m_edit.basicInfoChange = m_edit.cameraInfoChange = m_edit.gpsInfoChange = false;
        return true;
    case UnsavedEditsChoice::Cancel:
        break;
    }
    return false;
}

bool AppDelegate::mediaSelectionDidChange(const QList<int> &selectedRows, int lastSelectedRow)
{
    if (selectedRows.isEmpty())
        return true;
    const QList<IKImageItemPtr> records = recordsAt(selectedRows);
    // Selecting the same records again must neither ask nor refill the pane over the edits.
    if (records == m_pending.records)
        return true;
    if (!resolveUnsavedEdits())
        return false;
    // This call sets the pending records to the last selected one alone, so the full selection has
    // to be stored after it.
    tableViewSelectionDidChange(lastSelectedRow);
    m_pending.records = records;
    return true;
}

// Looks the edited records up in the current list, so the rows are right after sorting, and
// records no longer listed are left out.
QList<int> AppDelegate::editedRows() const
{
    QList<int> rows;
    const std::vector<IKImageItemPtr> &list = m_media->model().mediaList();
    for (int row = 0; row < int(list.size()); ++row)
        if (m_pending.records.contains(list[size_t(row)]))
            rows << row;
    return rows;
}

bool AppDelegate::isWriting() const
{
    return (m_writerEnv && m_writerEnv->tracker().isBusy()) || videoToolRunning();
}

bool AppDelegate::prepareToQuit()
{
    if (m_quitting)
        return true;
    // Read before the question about edits, so that a save chosen there does not lead to a second
    // question about running writes.
    const bool wasWriting = isWriting();
    if (!resolveUnsavedEdits())
        return false;
    if (wasWriting && isWriting()
        && !m_services.alerts.confirm(tr("Files are still being written."),
                                      tr("Quitting stops the running video tools and waits for the saves to end; "
                                         "files that are not finished are not kept."),
                                      tr("Stop and Quit"), tr("Cancel")))
        return false;
    m_quitting = true;
    // The tools are cancelled before the wait, which would otherwise last until they had finished
    // their work.
    cancelVideoToolRuns();
    waitForVideoToolRuns();
    waitForWrites();
    return true;
}

} // namespace tagmoor
