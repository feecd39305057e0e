#pragma once
// The application controller: one per process, reached with GetAppDelegater().
// It holds the program's state and is the entry point of every command; each
// command's work lives in its subsystem. Start-up runs in three steps:
// construction (init), awakeFromNib() and applicationDidFinishLaunching().

#include "app/CameraState.h"
#include "app/EditState.h"
#include "app/ImportState.h"
#include "app/ItemList.h"
#include "app/NotificationCenter.h"
#include "app/PhotoState.h"
#include "app/PreferenceWindowState.h"
#include "app/Preferences.h"
#include "app/Services.h"
#include "app/WindowState.h"
#include "library/MediaLibrary.h"

#include <QByteArray>

namespace tagmoor {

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
    void ResetPreferenceSetting();
    void ChangeStoreLocation();
    void ShowFontPanelAction();
    void changeFont(const QString &name, double pointSize);
    // Checks and stores one preference; false with a message when it does not fit.
    bool setPreferenceValue(const QString &key, const QString &value, QString *error);

    // Quitting: the custom close button asks first; other ways quit at once.
    void MyClosebuttonMouseDownHandle(const Notification &notification);
    void CloseTheMainWindow();
    void windowShouldClose();

    // Media library (AppDelegateMedia.cpp): import, media table, detail panes.
    void ClickImportPhotosAction();
    void AddMediaFileAction();
    void ClickClearandImportPhotosAction();
    void openPanelDidEnd1(const QStringList &chosenPaths);
    // Drop on the media table: paths that pass the drop validation are imported.
    bool mediaTableDrop(const QStringList &paths);
    void importMediaItemsThreader(const QStringList &paths);
    void LoadImportedMediasonMainThread();
    void RemoveMediaFileAction(const QList<int> &selectedRows);
    void didClickTableColumn(int column);
    void tableViewSelectionDidChange(int lastSelectedRow);
    void ShowAudioViewWithItem(const ItemPtr &record);
    void ShowVideoViewWithItem(const ItemPtr &record);
    void NSDragOperationImageViewNoteHandle(const QStringList &droppedPaths, const QList<int> &selectedRows,
                                            library::PaneKind well);
    library::MediaLibrary &media() { return *m_media; }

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

    Services m_services;
    Preferences m_preferences;
    NotificationCenter m_notifications;
    ItemList m_items;
    QByteArray m_imageData;
    EditState m_edit;
    PhotoState m_photo;
    ImportState m_import;
    CameraState m_camera;
    WindowState m_window;
    PreferenceWindowState m_preferenceWindow;
    qint32 m_macOsVer = 0;
    std::unique_ptr<library::MediaLibrary> m_media;
};

} // namespace tagmoor
