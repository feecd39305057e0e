#pragma once
// The application controller: one per process, reached with GetAppDelegater().
// It holds the program's state and is the entry point of every command; each
// command's work lives in its subsystem, and the entry points only forward.
// Start-up runs in three steps: construction (init), awakeFromNib() and
// applicationDidFinishLaunching(). Commands over the media table take its
// selected rows (any order; they act in row order).

#include "app/AlertLog.h"
#include "app/CameraState.h"
#include "app/Command.h"
#include "app/EditState.h"
#include "app/ImportState.h"
#include "app/ItemList.h"
#include "app/NotificationCenter.h"
#include "app/PendingEdits.h"
#include "app/PhotoState.h"
#include "app/PreferenceWindowState.h"
#include "app/MultiDateWindowState.h"
#include "app/RenameWindowState.h"
#include "app/Preferences.h"
#include "app/Services.h"
#include "app/UpdateOutcome.h"
#include "app/WindowState.h"
#include "batch/MediaFieldCopy.h"
#include "batch/XmpImport.h"
#include "library/MediaLibrary.h"
#include "photos/DateStamp.h"
#include "photos/PhotoFieldCopy.h"
#include "photos/PhotoPaneState.h"
#include "photos/PhotoRewrite.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <functional>
#include <memory>

namespace tagmoor::writers {
class MetadataCommands;
class OutputPathPlanner;
class StandardWriterEnvironment;
struct WriteFailure;
}
namespace tagmoor::photos {
struct PhotoEdit;
enum class PhotoRemoval;
enum class PhotoPlist;
}
namespace tagmoor::videotools {
enum class VideoTool;
class VideoToolRun;
class VideoTools;
}

namespace tagmoor {

class UpdateChecker;
class CameraBrowser;
class CameraDevices;

class AppDelegate
{
public:
    // init: registers the notification handlers, becomes the instance and
    // resets the flags, old values, photo and import state.
    explicit AppDelegate(const Services &services);
    ~AppDelegate();
    AppDelegate(const AppDelegate &) = delete;
    AppDelegate &operator=(const AppDelegate &) = delete;

    // The one controller (nullptr before construction and after destruction).
    static AppDelegate *GetAppDelegater();

    // Window set-up: system version, disabled buttons, hidden progress, choice lists.
    void awakeFromNib();
    // Launch completion: empty lists, title-bar pictures, preferences, storage folder.
    void applicationDidFinishLaunching();
    // A storage folder for this run only (not stored); call before launch completion.
    void setStorageOverride(const QString &folder) { m_preferences.setStorageOverride(folder); }

    // The running system's version; each absent out-parameter is skipped.
    void getSystemVersion(qint32 *major, qint32 *minor, qint32 *bugFix) const;

    // Preference window commands.
    void ShowPreferenceSetting();
    void CancelPreferenceSetting();
    // Stores and applies the window; false, with an alert and nothing stored,
    // when the storage folder cannot be created or an address is unusable.
    bool ResetPreferenceSetting();
    void ChangeStoreLocation();
    void ShowFontPanelAction();
    void changeFont(const QString &name, double pointSize);
    // Checks and stores one preference; false with a message when it does not fit.
    bool setPreferenceValue(const QString &key, const QString &value, QString *error);

    // Quitting: the custom close button and the quit command ask "Are you sure
    // you want to Exit ?" first; every way then settles unsaved edits and runs
    // still writing (prepareToQuit). windowShouldClose is the window's own close
    // (window manager, Alt+F4): false when the window must stay open.
    void MyClosebuttonMouseDownHandle(const Notification &notification);
    void CloseTheMainWindow();
    bool windowShouldClose();
    // Asks about unsaved edits ("Save changes?") and about saves and video tools
    // still writing; then stops the runs and waits for them to end. False when
    // the user chose to stay. Once it has returned true the program is quitting.
    bool prepareToQuit();
    bool isQuitting() const { return m_quitting; }

    // Unsaved edits (AppDelegateEdits.cpp): the pane's edits are kept until the user decides.
    bool hasUnsavedEdits() const;
    // With unsaved edits asks "Save changes?": Save writes them into copies of
    // the records they were made on, Discard puts the pane's shown texts back.
    // False on Cancel (nothing changes); true at once without unsaved edits.
    bool resolveUnsavedEdits();
    // The media table's selection became selectedRows: unsaved edits of the
    // earlier selection are settled first, then lastSelectedRow's record is
    // shown. False when the user chose to stay (the caller selects editedRows()
    // again). An empty selection keeps the pane and its edits as they are.
    bool mediaSelectionDidChange(const QList<int> &selectedRows, int lastSelectedRow);
    // The rows showing the records the pane's edits were made on, in row order.
    QList<int> editedRows() const;
    // Whether a save or a video tool run is still writing files.
    bool isWriting() const;

    // Window shell (AppDelegateShell.cpp). runCommand runs one command of the
    // command table when the context has what it needs; a failure alert shown
    // on the way makes the result Failed. Every result goes to the status handler.
    CommandResult runCommand(const QString &id, const CommandContext &context);
    void setStatusHandler(std::function<void(const CommandResult &)> handler);
    // A report that belongs to no single command run (a write landed, a run ended).
    void reportStatus(const CommandResult &result);
    // What the image buttons' commands act on (the window's selection).
    void setCommandContextProvider(std::function<CommandContext()> provider);
    CommandContext commandContext() const;
    // Called when a button's menu is to pop up (after lastMenuPopUp is set).
    void setMenuPopUpHandler(std::function<void(const MenuPopUp &)> handler);
    void MybuttonMouseDownHandle(const Notification &notification);
    void PRbuttonMouseEnteredHandle(const Notification &notification);
    void PRbuttonMouseExitedHandle(const Notification &notification);
    // Drop on the photo browser: photos and videos become records of the item list.
    void PRDragOperationImageNoteHandle(const Notification &notification);
    // Called after the photo browser drop added records.
    void setPhotoBrowserReloadHandler(std::function<void()> handler);
    void ClickAbout();
    void CLICkProductGuide();
    void CLICkSupport();
    // The camera task indicator: shown and animated / hidden; the handler follows it.
    void startProgreess();
    void endProgress();
    void setCameraProgressHandler(std::function<void(bool visible)> handler);

    // Update check (AppDelegateUpdate.cpp): from the menu (a missing update and
    // a failure are reported too) and at launch when the setting asks for it.
    void CheckforUpdateAction();
    void checkForUpdatesAtStart();
    void ClickGoDownloadAction();
    void ClickNotNowAction();
    void ClickOkAction();
    UpdateChecker &updateChecker() { return *m_updateChecker; }
    UpdateWindowState &updateWindow() { return m_updateWindow; }

    // XMP sidecar import (AppDelegateXmp.cpp): the sidecars of the chosen paths,
    // matched to their videos; the run replaces each video by a verified copy
    // that holds the sidecar's values, and reports every sidecar.
    QList<batch::XmpImportEntry> previewXmpImport(const QStringList &chosenPaths) const;
    // Runs on any thread; at the end the main thread's finish handler runs while it waits.
    QList<batch::XmpImportEntry> ScnXmpPhotosItemThreader(
        const QStringList &chosenPaths, const std::function<void(const batch::XmpImportEntry &)> &report = {});
    // The finish handler: the records of the replaced videos are read again.
    void BatchScanXmpPhotosItemToMainThread(const QList<batch::XmpImportEntry> &entries);
    // Before the run: unsaved edits made on one of the videos it will replace
    // are settled ("Save changes?"). False on Cancel: the run must not start.
    bool resolveUnsavedEditsBeforeXmpImport(const QList<batch::XmpImportEntry> &planned);

    // Field copies of media files (AppDelegateFieldCopy.cpp) over the selected
    // rows: each output is written into the storage folder and revealed.
    QList<batch::FieldCopyStep> previewMediaCopy(batch::MediaCopy copy, const QList<int> &selectedRows) const;
    QList<batch::FieldCopyStep> runMediaCopy(batch::MediaCopy copy, const QList<int> &selectedRows);
    void CopyvideoTitletoFileNameAction(const QList<int> &selectedRows);
    void CopyvideofilenametoTitleAction(const QList<int> &selectedRows);
    void ClickCopyVideoExifDateToCreateDateAction(const QList<int> &selectedRows);
    void ClickCopyVideoCreatedDateToCameraDateAction(const QList<int> &selectedRows);

    // Media library (AppDelegateMedia.cpp): import, media table, detail panes.
    void ClickImportPhotosAction();
    void AddMediaFileAction();
    void ClickClearandImportPhotosAction();
    void openPanelDidEnd1(const QStringList &chosenPaths);
    // Drop on the media table: paths that pass the drop validation are imported.
    bool mediaTableDrop(const QStringList &paths);
    void importMediaItemsThreader(const QStringList &paths);
    void LoadImportedMediasonMainThread();
    // False when the user kept the rows (Cancel at "Save changes?").
    bool RemoveMediaFileAction(const QList<int> &selectedRows);
    void didClickTableColumn(int column);
    void tableViewSelectionDidChange(int lastSelectedRow);
    void ShowAudioViewWithItem(const ItemPtr &record);
    void ShowVideoViewWithItem(const ItemPtr &record);
    void NSDragOperationImageViewNoteHandle(const QStringList &droppedPaths, const QList<int> &selectedRows,
                                            library::PaneKind well);
    library::MediaLibrary &media() { return *m_media; }

    // Metadata writing (AppDelegateWriters.cpp): copies written into the storage
    // folder from the panes' texts, change flags and old values. Exports end
    // later (waitForWrites); nothing is written while there is no storage folder.
    void SaveMeidaFileChangesAction(const QList<int> &selectedRows);
    void RemoveAllMediaFileAction();
    void RemoveSelectedMediaFileAction(const QList<int> &selectedRows);
    void ExportAllArtWokrmetadataAction();
    void ExportSelectedArtWokrmetadataAction(const QList<int> &selectedRows);
    // "metadata.plist" of the selected or of every record; false when it could not be written.
    bool ExportSelectedItemSelectedmetadataAction(const QList<int> &selectedRows);
    bool ExportSelectedItemAllmetadataAction();
    // Asks for a property list in the open panel, then openPanelDidEnd16.
    void ReloadMetaDataPlistAction(const QList<int> &selectedRows);
    // Reloads plistPath into copies of the selected records; false when it is
    // no property list dictionary (nothing is written).
    bool openPanelDidEnd16(const QList<int> &selectedRows, const QString &plistPath);
    void ChangeAudioMetadataWithFilePath(const QList<int> &selectedRows);
    // Waits until every write started so far has ended.
    void waitForWrites();
    // Outputs written since start-up or the last change of the storage folder, in order.
    QStringList writtenOutputs() const;
    // Called with each output once it is written, on the thread that finished the write.
    void setOutputWrittenHandler(std::function<void(const QString &path)> handler);
    // Files that could not be written since start-up or the last change of the storage folder.
    QList<writers::WriteFailure> writeFailures() const;
    // Files written without some of what was edited (the format has no place for it), with the reason.
    QList<writers::WriteFailure> writeNotes() const;
    // The note of the latest write into output (what of the edit it lacks); empty when none.
    QString writeNoteFor(const QString &output) const;
    // Called with each file that could not be written, on the thread that finished the write.
    void setWriteFailedHandler(std::function<void(const writers::WriteFailure &failure)> handler);

    // Video tools (AppDelegateVideoTools.cpp): one worker per run over the
    // selected rows' records; the sender title picks the variant. Each returns
    // the started run, or null when the empty-selection alert was shown (or,
    // logged, when there is no storage folder).
    using VideoToolRunPtr = std::shared_ptr<videotools::VideoToolRun>;
    VideoToolRunPtr ConvertSelectedMediaFileFormatAction(const QList<int> &selectedRows, const QString &senderTitle);
    VideoToolRunPtr CompressSelectedMediaFileAction(const QList<int> &selectedRows, const QString &senderTitle);
    VideoToolRunPtr removeSoundFromMediaFileFormatAction(const QList<int> &selectedRows,
                                                         const QString &senderTitle = {});
    VideoToolRunPtr ExtractSelectedMediaFileAction(const QList<int> &selectedRows, const QString &senderTitle = {});
    VideoToolRunPtr ConvertSelectedMediaFileToGIFAction(const QList<int> &selectedRows,
                                                        const QString &senderTitle = {});
    VideoToolRunPtr SpeedSelectedMediaFileFormatAction(const QList<int> &selectedRows, const QString &senderTitle);
    VideoToolRunPtr SlowDownVideoMediaFileFormatAction(const QList<int> &selectedRows, const QString &senderTitle);
    VideoToolRunPtr ExtractImagesSelectedMediaFileAction(const QList<int> &selectedRows, const QString &senderTitle);
    // The command of tool (one of the eight above), for menus built from the tool list.
    VideoToolRunPtr startVideoTool(videotools::VideoTool tool, const QList<int> &selectedRows,
                                   const QString &senderTitle);
    // The tools' shell, to observe the runs it starts (runStarted).
    videotools::VideoTools &videoTools() { return *m_videoTools; }

    // Camera browser (AppDelegateCamera.cpp) over the devices given with
    // setCameraDevices (libgphoto2 when none were given before first use). Its
    // commands take indexes of the camera item list.
    void setCameraDevices(std::unique_ptr<CameraDevices> devices);
    CameraBrowser &cameraBrowser();
    // Starts looking for connected devices (the window does at start-up).
    void startCameraBrowser();
    void OpenDeviceAction();
    void DownloadPhotoAction(const QList<int> &selection);
    void DownloadImportEditePhotoAction(const QList<int> &selection);
    void DeletePhotoAction(const QList<int> &selection);
    void ViewExifData(const QList<int> &selection);
    // Shows the camera window when a device is known; false when none is.
    bool ChangeToImportiOSDevicePhoto();
    // Rename (AppDelegateRename.cpp): the rename window's commands; the run
    // moves the files of the selected rows on a worker, one run at a time.
    // photoBrowserFirst: the item list index of the photo browser's first
    // selected entry (-1 for none), whose name the custom text starts with.
    void ShowRenameWindowAction(int photoBrowserFirst = -1);
    void ClickRenamewithCustomtextAction(int photoBrowserFirst = -1);
    void ClickRenamewithMetadataAction();
    void KeepExistingFileNameAction();
    void InsertPhotoTagsFileNameAction();
    void CloseRenameWindowAction();
    // The window's settings as a run reads them.
    batch::RenameSettings renameSettings() const;
    // What a run would do now with the selected rows (nothing moves).
    batch::RenamePlan renamePreview(const QList<int> &selectedRows) const;
    // Hides the window and starts the run over the plan; false when a run is still going.
    bool SaveChangesRenameWindowAction(const QList<int> &selectedRows);
    void ReNameLocalphotowithFileThreader(const batch::RenamePlan &plan, std::shared_ptr<std::atomic_bool> stop);
    void RefreshRenamePhotoProcessToMainThread(const batch::RenameOutcome &outcome);
    void RenamePhotoFinishedHanderToMainThread(const batch::RenameReport &report);
    // Asks the running rename to stop before its next file.
    void StopRenameAction();
    // Serves the event loop until the running rename has ended.
    void waitForRename();
    // Moves the files of the last run back (records follow); the step of each file.
    QList<batch::UndoStep> UndoLastRenameAction();
    RenameWindowState &renameWindow() { return m_renameWindow; }
    const RenameRunState &renameRun() const { return m_renameRun; }
    // Called on the main thread after each renamed file and at the end of a run.
    void setRenameProgressHandler(std::function<void()> handler) { m_renameProgress = std::move(handler); }

    // Photo side (AppDelegatePhotos.cpp): commands over the photo browser's
    // selection (photoPane().selection). Commands that write return their outputs.
    void OpenComputerFoldertoImportAction();
    // The immediate add of chosen paths; the position of the first new entry.
    int photoBrowserAdd(const QStringList &paths);
    // Drop on the photo browser: the immediate add, then the first entry selected.
    void photoBrowserDrop(const QStringList &paths);
    void ClearSelectedLeftPhotos();
    void ClearLeftPhotos();
    void imageBrowserSelectionDidChange(const QList<int> &selection);
    void imageBrowserCellWasDoubleClickedAtIndex(int index);
    void StartEditViewAction();
    void HideEditViewAction();
    QStringList RemoveIPTCDataFromPhoto();
    QStringList RemoveExifDataFromPhoto();
    QStringList RemoveGPSDataFromPhoto();
    QStringList DeleteExifAndGPSData();
    QStringList DeleteAllPhotoMetadataData();
    QStringList removePhotoMetadata(photos::PhotoRemoval removal);
    void ShowMapAction();
    void EditeGPSExifDataPhoto();
    void AddGPSExifDataPhoto();
    void PreviewCurrentGPSInMap();
    void ClickCancleSaveGPSAction();
    QStringList ClickSaveChangeGPSAction();
    void ChangeDateExifFromPhoto();
    QStringList ClickDateChangedSaveAction();
    QStringList ClickCreatedDateChangedSaveAction();
    void ClickDateChangedCancelAction();
    // The edit panel's apply (AppDelegatePhotoApply.cpp): copies of the selected
    // photos with each edited field written; marked fields count as edited.
    QStringList ClickApplyChangeAction(const QList<photos::PhotoField> &marked = {});
    photos::PhotoPaneState &photoPane() { return m_photoPane; }

    // Photo property lists and templates (AppDelegatePhotoPlists.cpp). Each export
    // writes its list into the storage folder and returns its path (empty when
    // nothing was written). Each import asks for a list ("Please select plist to
    // import."), then its end handler writes copies of the selected photos.
    QString ExportTIFFtoPlistAction();
    QString ExportExiftoPlistAction();
    QString ExportExifAndIiFFDataToPlist();
    QString ExportExifAndGPSDataToPlist();
    QString WriteExifDataToPlist();
    // The current photo's properties as "name.plist".
    QString WriteSelectedItemsExifDataToPlist();
    // The edit panel's texts as "templatefile.plist".
    QString ExportTemplateDataToPlist();
    QStringList ImportTIFFtoPlistAction();
    QStringList ImportExiFtoPlistAction();
    QStringList ImportExiFAndTiffPlistAction();
    QStringList ImportExiFAndGPSPlistAction();
    QStringList ImportTemplateDataPlistAction();
    QStringList ImportMetaDataPlistAction();
    QStringList openPanelDidEnd10(const QString &plistPath); // TIFF
    QStringList openPanelDidEnd11(const QString &plistPath); // Exif
    QStringList openPanelDidEnd12(const QString &plistPath); // Exif and TIFF
    QStringList openPanelDidEnd13(const QString &plistPath); // template
    QStringList openPanelDidEnd14(const QString &plistPath); // all metadata
    QStringList openPanelDidEnd15(const QString &plistPath); // Exif and GPS
    // Asks for a template, then fillEditPanelFromTemplate.
    bool ChooseTemplateForEditPanel();
    // The template's values become the edit panel's texts, counted as edited by
    // the next apply; false (and an alert) when it sets nothing.
    bool fillEditPanelFromTemplate(const QString &plistPath);

    // The photos the last photo command could not write, "name: reason" each.
    const QStringList &photoFailures() const { return m_photoFailures; }

    // Date stamp and compression (AppDelegatePhotoStamp.cpp).
    struct StampedPhoto {
        QString output;
        QString text;
        QRect rectangle; // pixels from the top left
    };
    // The stamp's settings from the preferences (font, size, colour, corner, order).
    photos::StampSettings stampSettings() const;
    // Stamps every selected photo into "name_date.ext" in the storage folder.
    QList<StampedPhoto> AddDateOnPhotoAction(const photos::StampSettings &settings);
    // The final file of one photo ("name_date.ext" in the storage folder); empty on failure.
    QString compressPhotowithFilePath(const QString &path);

    // Field copies of the selected photos (AppDelegatePhotoCopy.cpp): one step per
    // photo; a dry run plans the outputs and writes nothing.
    QList<photos::PhotoCopyStep> runPhotoCopy(photos::PhotoCopy copy, bool dryRun = false);
    void ClickCopyExifDateToCreateDateAction();
    void ClickCopyFileNameToCommentsAction();
    void ClickCopyCreatedDateToCameraDateAction();
    void ClickCopyCreatedDateToModifyDateAction();
    void ClickCopyModiyDateToCreateDateAction();

    // Batch dates (AppDelegateDates.cpp): the multi-date window over the
    // media table's selected rows or the photo browser's selection, and the
    // camera dates from file names. The save commands return what each file
    // got (an invalid typed date or amount: the alert, and nothing).
    void EditvideofileDateInfoAction(const QList<int> &selectedRows);
    void ClickAddTimeAction();
    void ClickRemoveTimeAction();
    // The sample-photo chooser's end: the first path becomes the sample photo.
    void openPanelDidEnd3(const QStringList &chosenPaths);
    batch::DatePlan mediaDatePlan(const QList<int> &selectedRows) const;
    batch::DatePlan photoDatePlan() const;
    QList<batch::DateResult> ClickMutiDateChangedSaveAction(const QList<int> &selectedRows);
    QList<batch::DateResult> ClickMutiCreatedDateChangedSaveAction();
    void ClickMutiDateChangedCancelAction();
    // Each selected video's date from its file name (nothing is written).
    batch::DatePlan nameDatePlan(const QList<int> &selectedRows) const;
    QList<batch::DateResult> ClickSetVideoDateFromFileNameAction(const QList<int> &selectedRows);
    MultiDateWindowState &multiDateWindow() { return m_multiDate; }

    // State.
    const Services &services() const { return m_services; }
    Services &services() { return m_services; }
    Preferences &preferences() { return m_preferences; }
    const Preferences &preferences() const { return m_preferences; }
    QString storagelocation() const { return m_preferences.storagelocation(); }
    ItemList &localPhotoItemArray() { return m_items; }
    QByteArray &theImageData() { return m_imageData; }
    EditState &editState() { return m_edit; }
    PhotoState &photoState() { return m_photo; }
    ImportState &importState() { return m_import; }
    CameraState &cameraState() { return m_camera; }
    WindowState &windowState() { return m_window; }
    PreferenceWindowState &preferenceWindow() { return m_preferenceWindow; }
    NotificationCenter &notifications() { return m_notifications; }
    qint32 macOsVer() const { return m_macOsVer; }

private:
    void registerNotifications();
    void setUpMedia();
    void setUpWriters();
    void setUpVideoTools();
    // The writers over the current storage folder (rebuilt when it changes); null without one.
    writers::MetadataCommands *writerCommands();
    QList<IKImageItemPtr> recordsAt(const QList<int> &rows) const;
    QList<IKImageItemPtr> everyRecord() const;
    using VideoToolCommand = VideoToolRunPtr (videotools::VideoTools::*)(const QString &);
    // Runs one of the shell's commands over the records of selectedRows.
    VideoToolRunPtr runVideoTool(VideoToolCommand command, const QList<int> &selectedRows, const QString &senderTitle);
    void cancelVideoToolRuns();
    bool videoToolRunning() const;
    // Serves the event loop until every video tool run has ended.
    void waitForVideoToolRuns();
    // The pane's texts as they are now become the reference of its edits.
    void captureShownPane();
    // A command changed or moved record's file: the record is read again in
    // place; unsaved edits made on it stay in the pane.
    bool reloadRecord(const IKImageItemPtr &record);
    // Photo side helpers.
    bool showPhotoAt(int index, bool fillFields);
    bool photoSelectionOrAlert();
    QList<ItemPtr> selectedPhotoEntries() const;
    // The outputs of a run over entries: in the storage folder, never over one
    // of them nor over the other files the run reads (alsoRead).
    writers::OutputPathPlanner photoOutputPlanner(const QList<ItemPtr> &entries, const QStringList &alsoRead = {}) const;
    QStringList runPhotoRewrites(const photos::PhotoEdit &edit,
                                 const std::function<void(const ItemPtr &, const QString &)> &written);
    // As above with each photo's own edit; nullopt (the reason in *why) skips the
    // photo as a failure. alsoRead: other sources of the run (a list it reads).
    using PhotoEditFor = std::function<std::optional<photos::PhotoEdit>(const ItemPtr &entry, QString *why)>;
    QStringList runPhotoRewrites(const PhotoEditFor &editFor,
                                 const std::function<void(const ItemPtr &, const QString &)> &written,
                                 const QStringList &alsoRead = {});
    QString exportPhotoPlist(photos::PhotoPlist list);
    QString writePhotoPlist(const QString &fileName, const image::PropertyDictionary &root, const QStringList &sources);
    QStringList askForPhotoPlist(QStringList (AppDelegate::*endHandler)(const QString &));
    QStringList importPhotoPlist(photos::PhotoPlist list, const QString &plistPath);
    QStringList importTemplatePlist(const QString &plistPath);
    std::optional<image::PropertyDictionary> readPhotoPlistOrAlert(const QString &plistPath);
    void keepSourceDatesAndReveal(const ItemPtr &entry, const QString &output);
    void reportPhotoFailures(const QStringList &failures);
    bool photoDateTextsOrAlert(const QStringList &texts);

    void setUpUpdateChecker();

    AlertLog m_alertLog; // before m_services, which shows alerts through it
    Services m_services;
    Preferences m_preferences;
    NotificationCenter m_notifications;
    ItemList m_items;
    QByteArray m_imageData;
    EditState m_edit;
    PhotoState m_photo;
    photos::PhotoPaneState m_photoPane;
    QStringList m_photoFailures;
    ImportState m_import;
    CameraState m_camera;
    WindowState m_window;
    PreferenceWindowState m_preferenceWindow;
    PendingEdits m_pending;
    bool m_quitting = false;
    qint32 m_macOsVer = 0;
    std::unique_ptr<library::MediaLibrary> m_media;

    QString m_writerStorage;
    std::function<void(const QString &)> m_outputWritten;
    std::function<void(const writers::WriteFailure &)> m_writeFailed;
    std::unique_ptr<writers::StandardWriterEnvironment> m_writerEnv;
    std::unique_ptr<writers::MetadataCommands> m_writers;

    // The rows the starting video tool reads its selection from (set while it starts).
    QList<int> m_videoToolRows;
    std::unique_ptr<videotools::VideoTools> m_videoTools;

    MultiDateWindowState m_multiDate;
    // Writes the planned dates into copies and checks each copy; false (alert shown) for an invalid plan.
    QList<batch::DateResult> writeMediaDates(const batch::DatePlan &plan, bool fromNames);
    RenameWindowState m_renameWindow;
    RenameRunState m_renameRun;
    std::function<void()> m_renameProgress;
    QList<std::weak_ptr<videotools::VideoToolRun>> m_videoToolRuns;

    // Last: the browser goes first, while the state it empties still stands.
    std::unique_ptr<CameraDevices> m_cameraDevices;
    std::unique_ptr<CameraBrowser> m_cameraBrowser;
    std::function<void(const CommandResult &)> m_statusHandler;
    std::function<CommandContext()> m_contextProvider;
    std::function<void(const MenuPopUp &)> m_menuPopUp;
    std::function<void()> m_photoBrowserReload;
    std::function<void(bool)> m_cameraProgress;
    std::unique_ptr<UpdateChecker> m_updateChecker;
    UpdateWindowState m_updateWindow;
};

} // namespace tagmoor
