// The controller's metadata-writing commands: each takes the records of the
// rows (or every record) and the panes' state of the moment, and hands them to
// the writers' commands over the current storage folder.
#include "app/AppDelegate.h"

#include "platform/Log.h"
#include "writers/ControllerInputs.h"
#include "writers/MetadataCommands.h"
#include "writers/StandardWriterEnvironment.h"
#include "writers/WriteTracker.h"

#include <QCoreApplication>

namespace tagmoor {

void AppDelegate::setUpWriters()
{
    // The set side of the audio file services, before any worker can open an audio file.
    writers::installAudioFileWriting();
}

// Returns the commands bound to the current storage folder, building them on first use and again
// when the folder changes. Null means no folder is set, so callers must test it. The pointer is
// good only until a later call finds another folder, so fetch it for each command instead of
// keeping it.
writers::MetadataCommands *AppDelegate::writerCommands()
{
    const QString storage = storagelocation();
    if (storage.isEmpty()) {
        // Outputs would land in the file-system root.
        qCWarning(lcApp) << "no storage folder: nothing is written";
        return nullptr;
    }
    if (!m_writers || storage != m_writerStorage) {
        // The commands were built over m_writerEnv->env(), so they go before the environment does.
        m_writers.reset();
        // Waits for the exports still running into the earlier folder.
        m_writerEnv.reset();
        m_writerEnv = std::make_unique<writers::StandardWriterEnvironment>(m_services.fileDates,
                                                                           m_services.fileViewer, storage);
        // The handlers live in the controller and are handed to each new tracker; without this, a
        // change of folder would silence them.
        m_writerEnv->tracker().setRevealHandler(m_outputWritten);
        m_writerEnv->tracker().setFailureHandler(m_writeFailed);
        m_writers = std::make_unique<writers::MetadataCommands>(m_writerEnv->env(), storage);
        // The folder the next call compares with; left stale, it would force a rebuild each time.
        m_writerStorage = storage;
    }
    return m_writers.get();
}

QList<IKImageItemPtr> AppDelegate::recordsAt(const QList<int> &rows) const
{
    return m_media->model().recordsAt(rows);
}

// The list is a copy, so later additions to or removals from m_items do not alter what a command
// was given.
QList<IKImageItemPtr> AppDelegate::everyRecord() const
{
    return QList<IKImageItemPtr>(m_items.begin(), m_items.end());
}

void AppDelegate::SaveMeidaFileChangesAction(const QList<int> &selectedRows)
{
    const QList<IKImageItemPtr> records = recordsAt(selectedRows);
    // Tested before writerCommands(), so an empty selection neither logs a missing folder nor
    // rebuilds the environment.
    if (records.isEmpty())
        return;
    // Without a storage folder captureShownPane() is skipped too, so the texts that edits are
    // compared with stay as they were.
    if (writers::MetadataCommands *commands = writerCommands()) {
        commands->SaveMeidaFileChangesAction(records, writers::saveInputsOf(*this));
        // The pane's texts are saved: they are what later edits are compared with.
        captureShownPane();
    }
}

void AppDelegate::RemoveAllMediaFileAction()
{
    if (writers::MetadataCommands *commands = writerCommands())
        commands->RemoveMediaFiles(everyRecord(), writers::saveInputsOf(*this),
                                   {m_import.bImportLocalFolder, m_import.bImportLocalPath});
}

// Unlike saving, an empty selection is not stopped here and reaches RemoveMediaFiles() as an empty
// list.
void AppDelegate::RemoveSelectedMediaFileAction(const QList<int> &selectedRows)
{
    if (writers::MetadataCommands *commands = writerCommands())
        commands->RemoveMediaFiles(recordsAt(selectedRows), writers::saveInputsOf(*this),
                                   {m_import.bImportLocalFolder, m_import.bImportLocalPath});
}

void AppDelegate::ExportAllArtWokrmetadataAction()
{
    if (writers::MetadataCommands *commands = writerCommands())
        commands->ExportArtwork(everyRecord());
}

void AppDelegate::ExportSelectedArtWokrmetadataAction(const QList<int> &selectedRows)
{
    if (writers::MetadataCommands *commands = writerCommands())
        commands->ExportArtwork(recordsAt(selectedRows));
}

// False covers two cases: no storage folder, where the null pointer ends the test early, and a
// false from ExportMetadata() itself.
bool AppDelegate::ExportSelectedItemSelectedmetadataAction(const QList<int> &selectedRows)
{
    writers::MetadataCommands *commands = writerCommands();
    return commands && commands->ExportMetadata(recordsAt(selectedRows));
}

bool AppDelegate::ExportSelectedItemAllmetadataAction()
{
    writers::MetadataCommands *commands = writerCommands();
    return commands && commands->ExportMetadata(everyRecord());
}

// Only asks for the file; openPanelDidEnd16() does the reloading and can be called directly with a
// known path. A cancelled panel gives an empty list and changes nothing.
void AppDelegate::ReloadMetaDataPlistAction(const QList<int> &selectedRows)
{
    OpenPanelRequest request;
    request.title = QCoreApplication::translate("AppDelegate", "Please select extracted metadata plist to reload.");
    request.chooseFiles = true;
    request.chooseFolders = false;
    request.multipleSelection = false;
    const QStringList chosen = m_services.openPanel.choose(request);
    if (!chosen.isEmpty())
        openPanelDidEnd16(selectedRows, chosen.first());
}

// Besides the records and the path, the panes' state at the moment of the call is passed on, so it
// is read after the panel has closed.
bool AppDelegate::openPanelDidEnd16(const QList<int> &selectedRows, const QString &plistPath)
{
    writers::MetadataCommands *commands = writerCommands();
    return commands && commands->ReloadMetaDataPlist(recordsAt(selectedRows), plistPath, writers::saveInputsOf(*this));
}

// Takes only the records; the panes' state plays no part in this call.
void AppDelegate::ChangeAudioMetadataWithFilePath(const QList<int> &selectedRows)
{
    if (writers::MetadataCommands *commands = writerCommands())
        commands->ChangeAudioMetadataWithFilePath(recordsAt(selectedRows));
}

// Waiting on the current tracker is enough, because writerCommands() lets an earlier folder's
// exports end before replacing the environment. Returns at once if nothing was set up yet.
void AppDelegate::waitForWrites()
{
    if (m_writerEnv)
        m_writerEnv->tracker().waitForAll();
}

// Asks the current environment's tracker, so the answer is empty before the first writing command
// and does not carry over to a new folder.
QStringList AppDelegate::writtenOutputs() const
{
    return m_writerEnv ? m_writerEnv->tracker().outputs() : QStringList();
}

// May be called at any time: the member keeps the handler for trackers built later, and an
// existing tracker gets it at once.
void AppDelegate::setOutputWrittenHandler(std::function<void(const QString &path)> handler)
{
    m_outputWritten = std::move(handler);
    // Passes the member, since the parameter was moved from above.
    if (m_writerEnv)
        m_writerEnv->tracker().setRevealHandler(m_outputWritten);
}

QList<writers::WriteFailure> AppDelegate::writeFailures() const
{
    return m_writerEnv ? m_writerEnv->tracker().failures() : QList<writers::WriteFailure>();
}

QList<writers::WriteFailure> AppDelegate::writeNotes() const
{
    return m_writerEnv ? m_writerEnv->tracker().notes() : QList<writers::WriteFailure>();
}

// An empty text is also the answer when no environment exists yet.
QString AppDelegate::writeNoteFor(const QString &output) const
{
    return m_writerEnv ? m_writerEnv->tracker().noteFor(output) : QString();
}

// Works like setOutputWrittenHandler(): kept for later environments and applied to the present
// one.
void AppDelegate::setWriteFailedHandler(std::function<void(const writers::WriteFailure &failure)> handler)
{
    m_writeFailed = std::move(handler);
    if (m_writerEnv)
        m_writerEnv->tracker().setFailureHandler(m_writeFailed);
}

} // namespace tagmoor
