// The controller's media commands: each forwards to the media library and
// keeps the controller's state (change flags, old values, import flags) in step.
#include "app/AppDelegate.h"

#include "app/DropFilter.h"
#include "library/MediaSources.h"

#include <QCoreApplication>

namespace tagmoor {

void AppDelegate::setUpMedia()
{
    library::MediaSources sources = library::MediaSources::system();
    // Replaces the system lookup with the controller's own file date service. The lambda keeps a
    // pointer to it, so m_services must outlive the library.
    sources.creationDate = [dates = &m_services.fileDates](const QString &path) { return dates->creationDate(path); };
    m_media = std::make_unique<library::MediaLibrary>(m_items, std::move(sources));
    // The library is both sender and context object, so these connections end with it. The
    // handlers use the controller through this, which therefore has to live at least as long as
    // the library.
    QObject::connect(m_media.get(), &library::MediaLibrary::paneFilled, m_media.get(),
                     [this](library::PaneKind pane) {
                         // A freshly filled pane counts as unedited: the flags are cleared and the
                         // old values copied before captureShownPane runs.
                         m_edit.basicInfoChange = false;
                         m_edit.cameraInfoChange = false;
                         if (pane == library::PaneKind::Audio) {
                             copyAudioOldValues(m_media->audioPane(), m_edit);
                         } else {
                             const library::VideoPaneState &video = m_media->videoPane();
                             copyVideoOldValues(video, m_edit);
                             // Coordinates are taken over only while the map is shown; otherwise
                             // the previous ones stay.
                             if (video.map.visible)
                                 m_photo.currentCoords = {video.map.latitude, video.map.longitude};
                         }
                         captureShownPane();
                     });
    QObject::connect(m_media.get(), &library::MediaLibrary::importLocalFolderChanged, m_media.get(),
                     [this](bool folder, const QString &parentPath) {
                         m_import.bImportLocalFolder = folder;
                         // The parent path is left alone when the import was not a folder, so read
                         // it only while bImportLocalFolder is true, as writeMediaDates does.
                         if (folder)
                             m_import.bImportLocalPath = parentPath;
                     });
}

void AppDelegate::ClickImportPhotosAction()
{
    OpenPanelRequest request;
    request.title = QCoreApplication::translate("AppDelegate", "Please select videos or auidos to import.");
    request.chooseFiles = true;
    request.chooseFolders = true;
    request.multipleSelection = true;
    openPanelDidEnd1(m_services.openPanel.choose(request));
}

void AppDelegate::AddMediaFileAction()
{
    ClickImportPhotosAction();
}

void AppDelegate::ClickClearandImportPhotosAction()
{
    // Has to come first: a false answer stops the command while the list and the pending edits are
    // still whole.
    if (!resolveUnsavedEdits())
        return;
    // Pending records, items and photo state are emptied and the view reloaded before the panel
    // opens, so cancelling the panel leaves an empty list.
    m_pending.records.clear();
    m_items.clear();
    m_photo = PhotoState();
    LoadImportedMediasonMainThread();
    OpenPanelRequest request;
    request.title = QCoreApplication::translate("AppDelegate", "Please select videos or auidos to import.");
    request.chooseFiles = true;
    request.chooseFolders = false;
    request.multipleSelection = true;
    openPanelDidEnd1(m_services.openPanel.choose(request));
}

void AppDelegate::openPanelDidEnd1(const QStringList &chosenPaths)
{
    if (chosenPaths.isEmpty())
        return;
    importMediaItemsThreader(chosenPaths);
    // Set only for files chosen in a panel; a drop goes straight to the import and leaves this
    // flag as it was.
    m_import.blocalMode = true;
}

bool AppDelegate::mediaTableDrop(const QStringList &paths)
{
    // Each path on its own: a picture among the videos is left out, not the whole drop.
    const QStringList accepted = acceptedDropPaths(DropView::MediaTable, paths);
    // False tells the caller that nothing in the drop was usable.
    if (accepted.isEmpty())
        return false;
    importMediaItemsThreader(accepted);
    return true;
}

void AppDelegate::importMediaItemsThreader(const QStringList &paths)
{
    m_media->importMediaItemsThreader(paths);
}

void AppDelegate::LoadImportedMediasonMainThread()
{
    m_media->LoadImportedMediasonMainThread();
}

bool AppDelegate::RemoveMediaFileAction(const QList<int> &selectedRows)
{
    if (!resolveUnsavedEdits())
        return false;
    // Row numbers are resolved while the list is still unchanged. After the library's removal the
    // same rows would name other records, and removed ones could linger as pending.
    for (const IKImageItemPtr &record : recordsAt(selectedRows))
        m_pending.records.removeAll(record);
    m_media->RemoveMediaFileAction(selectedRows);
    return true;
}

void AppDelegate::didClickTableColumn(int column)
{
    m_media->didClickTableColumn(column);
}

void AppDelegate::tableViewSelectionDidChange(int lastSelectedRow)
{
    // The pending list becomes just this record before the library hears of the change. A row
    // without a record leaves the list as it was.
    if (const IKImageItemPtr record = m_media->model().recordAt(lastSelectedRow))
        m_pending.records = {record};
    m_media->tableViewSelectionDidChange(lastSelectedRow);
}

void AppDelegate::ShowAudioViewWithItem(const ItemPtr &record)
{
    if (record)
        m_media->ShowAudioViewWithItem(record);
}

void AppDelegate::ShowVideoViewWithItem(const ItemPtr &record)
{
    // A null record shows a new blank item here, whereas the audio counterpart ignores it.
    m_media->ShowVideoViewWithItem(record ? record : makeImageItem());
}

bool AppDelegate::reloadRecord(const IKImageItemPtr &record)
{
    // The second argument is true only if there are unsaved edits and this record is among the
    // pending ones; edits to another record do not count.
    return m_media->reloadRecord(record, hasUnsavedEdits() && m_pending.records.contains(record));
}

void AppDelegate::NSDragOperationImageViewNoteHandle(const QStringList &droppedPaths,
                                                     const QList<int> &selectedRows, library::PaneKind well)
{
    m_media->NSDragOperationImageViewNoteHandle(droppedPaths, selectedRows, well);
}

} // namespace tagmoor
