/*
 * Builds and tears down the application controller and runs its start-up, preference window and
 * quit commands. Start-up passes through the constructor, then awakeFromNib(), then
 * applicationDidFinishLaunching(), each using state the one before it left. Interface events
 * arrive as notifications, which the handlers registered in the constructor pass on to member
 * functions. Commands mostly change the plain window state structs and reach alerts, panels and
 * quitting through m_services.
 */
#include "app/AppDelegate.h"

#include "app/DropFilter.h"
#include "app/OnlineSettings.h"
#include "app/UpdateChecker.h"
#include "photos/CameraBrowser.h"
#include "platform/Log.h"
#include "platform/export/TemporaryOutput.h"
#include "videotools/VideoTools.h"
#include "writers/MetadataCommands.h"
#include "writers/StandardWriterEnvironment.h"

#include <QCoreApplication>

#include <cmath>

namespace tagmoor {

namespace {
// Not an owning pointer: the constructor sets it, and the destructor clears it only when it still
// points to the object being destroyed.
AppDelegate *s_instance = nullptr;

// AppDelegate is no QObject and so inherits no tr(); this looks texts up under the "AppDelegate"
// context of the translations.
QString tr(const char *text)
{
    return QCoreApplication::translate("AppDelegate", text);
}
} // namespace

// m_services receives the caller's services with m_alertLog in place of their alerts, so failures
// shown through m_services are counted before they reach the front end.
AppDelegate::AppDelegate(const Services &services)
    : m_alertLog(services.alerts), m_services(services.withAlerts(m_alertLog)), m_preferences(services.defaults)
{
    registerNotifications();
    if (s_instance)
        qCWarning(lcApp) << "a second controller replaces the first";
    s_instance = this;
    m_edit = EditState();
    m_photo = PhotoState();
    m_import = ImportState();
    m_camera.mCameras.clear();
    setUpMedia();
    setUpWriters();
    setUpVideoTools();
    setUpUpdateChecker();
}

AppDelegate::~AppDelegate()
{
    // These steps run in the destructor's body because every member still exists here. Left to
    // implicit destruction, members declared after m_writers, such as m_statusHandler and
    // m_videoToolRuns, would be gone before the exports had ended.
    cancelVideoToolRuns();
    m_videoTools.reset();
    // Waits for the exports still running; their completions use the tracker.
    m_writers.reset();
    m_writerEnv.reset();
    m_media.reset();
    // When a second controller has taken over, destroying the first leaves the pointer to the
    // second in place.
    if (s_instance == this)
        s_instance = nullptr;
}

AppDelegate *AppDelegate::GetAppDelegater()
{
    return s_instance;
}

void AppDelegate::registerNotifications()
{
    // One line per notification the controller observes.
    m_notifications.addObserver(notification::closeButtonMouseDown,
                                [this](const Notification &n) { MyClosebuttonMouseDownHandle(n); });
    m_notifications.addObserver(notification::buttonMouseDown,
                                [this](const Notification &n) { MybuttonMouseDownHandle(n); });
    m_notifications.addObserver(notification::buttonMouseEntered,
                                [this](const Notification &n) { PRbuttonMouseEnteredHandle(n); });
    m_notifications.addObserver(notification::buttonMouseExited,
                                [this](const Notification &n) { PRbuttonMouseExitedHandle(n); });
    m_notifications.addObserver(notification::dragImage,
                                [this](const Notification &n) { PRDragOperationImageNoteHandle(n); });
    m_notifications.addObserver(notification::dragMedia,
                                [this](const Notification &n) { mediaTableDrop(localPaths(n.urls)); });
    // The sender picks the pane: "audioArtworkWell" means audio, and any other sender means video.
    // The target rows are read from the command context at the time of the drop, not at
    // registration.
    m_notifications.addObserver(notification::dragImageView, [this](const Notification &n) {
        const library::PaneKind well = n.sender == QLatin1String("audioArtworkWell") ? library::PaneKind::Audio
                                                                                      : library::PaneKind::Video;
        NSDragOperationImageViewNoteHandle(acceptedDropPaths(DropView::ArtworkWell, localPaths(n.urls)),
                                           commandContext().mediaRows, well);
    });
}

void AppDelegate::awakeFromNib()
{
    qint32 minor = 0;
    getSystemVersion(nullptr, &minor, nullptr);
    // Only the minor number is kept. applicationDidFinishLaunching() chooses the title-bar
    // pictures by it, so this step has to come first; otherwise the choice would be made with 0.
    m_macOsVer = minor;
    m_window.deletePhotoEnabled = false;
    m_window.downloadPhotoEnabled = false;
    m_window.viewExifEnabled = false;
    m_window.removeExifEnabled = false;
    m_window.progressIndicatorsVisible = false;
    m_window.taskProgress = 0;
    m_window.deviceModeMenuEnabled = false;
    m_window.pendingGpsAddition = false;
    m_window.renameDateFormat = choices::renameDateFormat();
    m_window.renameTagPosition = choices::renameTagPosition();
    m_window.renameTag = choices::renameTag();
    m_window.dateShiftUnit = choices::dateShiftUnit();
    m_preferenceWindow.position = choices::stampPosition();
    m_preferenceWindow.dateFormat = choices::stampDateFormat();
}

void AppDelegate::applicationDidFinishLaunching()
{
    m_window.xmpProgressVisible = false;
    m_imageData.clear();
    m_camera.cameItemArray.clear();
    m_items.clear();
    m_window.pendingMetadataView = false;
    m_window.pendingDownloadAndEdit = false;
    m_window.titleBar = titleBarImagesFor(m_macOsVer);
    m_window.closeButtonImage = m_window.titleBar.close;
    m_preferences.load(m_preferenceWindow, m_services.homeDir);
    // awakeFromNib() assigns this whole choice list, so running it after this line would lose the
    // disabled state.
    m_window.renameDateFormat.enabled = false;
    // Temporaries of runs that were killed; those of running processes stay.
    for (const QString &path : media::removeStaleTemporaries(storagelocation()))
        qCInfo(lcApp) << "removed a temporary file left behind:" << path;
}

void AppDelegate::getSystemVersion(qint32 *major, qint32 *minor, qint32 *bugFix) const
{
    const SystemVersion version = resolveSystemVersion(m_services.systemVersion);
    if (major)
        *major = version.major;
    if (minor)
        *minor = version.minor;
    if (bugFix)
        *bugFix = version.bugFix;
}

void AppDelegate::ShowPreferenceSetting()
{
    // Read anew at each opening, so online settings edited but not stored earlier are dropped.
    m_preferenceWindow.online = OnlineSettings::load(m_services.defaults);
    m_preferenceWindow.visible = true;
}

void AppDelegate::CancelPreferenceSetting()
{
    m_preferenceWindow.visible = false;
}

bool AppDelegate::ResetPreferenceSetting()
{
    QString error;
    const OnlineSettings &online = m_preferenceWindow.online;
    // Both checks come before anything is stored. The folder check runs first, so the folder may
    // already have been created when an address is then refused.
    if (!Preferences::makeStorageFolder(m_preferenceWindow.pathLabel, &error)) {
        m_services.alerts.fail(tr("The storage folder cannot be created"), error);
        return false;
    }
    // The tile address is checked only while map tiles are enabled, so an unusable one does not
    // block saving when they are off. The first check that fails stops the condition, and error
    // then holds its message.
    if (!isUsableUpdateUrl(QUrl(online.updateUrl), &error)
        || (online.mapTilesEnabled && !isUsableTileUrl(online.mapTileUrl, &error))) {
        m_services.alerts.fail(tr("This address cannot be used"), error);
        return false;
    }
    m_preferences.apply(m_preferenceWindow);
    // A failure here is only logged: the other preferences have already been applied, and the
    // result stays true.
    if (!online.store(m_services.defaults))
        qCWarning(lcApp) << "cannot store the online settings";
    return true;
}

void AppDelegate::ChangeStoreLocation()
{
    OpenPanelRequest request;
    request.chooseFiles = false;
    request.chooseFolders = true;
    request.multipleSelection = false;
    const QStringList chosen = m_services.openPanel.choose(request);
    // An empty choice keeps the former path. A new one changes only the window's label until
    // ResetPreferenceSetting() applies it.
    if (!chosen.isEmpty())
        m_preferenceWindow.pathLabel = chosen.first();
}

void AppDelegate::ShowFontPanelAction()
{
    m_preferenceWindow.fontPanelSelection = {prefdefault::fontName, prefdefault::fontSize};
    m_preferenceWindow.fontPanelVisible = true;
}

void AppDelegate::changeFont(const QString &name, double pointSize)
{
    // Infinity and NaN are refused because converting them to an integer is undefined behaviour.
    // Finite sizes lose their fraction, so 12.7 becomes 12.
    if (name.isEmpty() || !std::isfinite(pointSize))
        return;
    m_preferences.chooseFont(m_preferenceWindow, name, qint32(pointSize));
}

bool AppDelegate::setPreferenceValue(const QString &key, const QString &value, QString *error)
{
    if (!m_preferences.storeValue(key, value, error))
        return false;
    // Reloads the window state so that it shows the stored value; a refused value returns earlier
    // and leaves the window as it was.
    m_preferences.load(m_preferenceWindow, m_services.homeDir);
    return true;
}

void AppDelegate::MyClosebuttonMouseDownHandle(const Notification &)
{
    // The pressed picture stays for as long as the question and the quit preparation take, and the
    // normal one returns even when the user cancels.
    m_window.closeButtonImage = m_window.titleBar.closePressed;
    CloseTheMainWindow();
    m_window.closeButtonImage = m_window.titleBar.close;
}

void AppDelegate::CloseTheMainWindow()
{
    const bool exit = m_services.alerts.confirm(tr("Are you sure you want to Exit ?"), QString(),
                                                tr(" Exit "), tr("Cancel"));
    // The order matters: prepareToQuit() stops running work, so it is called only after the user
    // confirms. It still runs when no quit function is set.
    if (exit && prepareToQuit() && m_services.quit)
        m_services.quit();
}

bool AppDelegate::windowShouldClose()
{
    // Unlike CloseTheMainWindow(), this path does not ask the exit question. The result is true
    // once preparation succeeds, whether or not a quit function is set.
    if (!prepareToQuit())
        return false;
    if (m_services.quit)
        m_services.quit();
    return true;
}

} // namespace tagmoor
