#include "app/AppDelegate.h"

#include "platform/Log.h"
#include "videotools/VideoTools.h"
#include "writers/MetadataCommands.h"
#include "writers/StandardWriterEnvironment.h"

#include <QCoreApplication>

#include <cmath>

namespace tagmoor {

namespace {
AppDelegate *s_instance = nullptr;

QString tr(const char *text)
{
    return QCoreApplication::translate("AppDelegate", text);
}
} // namespace

AppDelegate::AppDelegate(const Services &services)
    : m_services(services), m_preferences(services.defaults)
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
}

AppDelegate::~AppDelegate()
{
    cancelVideoToolRuns();
    m_videoTools.reset();
    // Waits for the exports still running; their completions use the tracker.
    m_writers.reset();
    m_writerEnv.reset();
    m_media.reset();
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
}

void AppDelegate::awakeFromNib()
{
    qint32 minor = 0;
    getSystemVersion(nullptr, &minor, nullptr);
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
    m_window.renameDateFormat.enabled = false;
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
    m_preferenceWindow.visible = true;
}

void AppDelegate::CancelPreferenceSetting()
{
    m_preferenceWindow.visible = false;
}

void AppDelegate::ResetPreferenceSetting()
{
    m_preferences.apply(m_preferenceWindow);
}

void AppDelegate::ChangeStoreLocation()
{
    OpenPanelRequest request;
    request.chooseFiles = false;
    request.chooseFolders = true;
    request.multipleSelection = false;
    const QStringList chosen = m_services.openPanel.choose(request);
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
    if (name.isEmpty() || !std::isfinite(pointSize))
        return;
    m_preferences.chooseFont(m_preferenceWindow, name, qint32(pointSize));
}

bool AppDelegate::setPreferenceValue(const QString &key, const QString &value, QString *error)
{
    if (!m_preferences.storeValue(key, value, error))
        return false;
    m_preferences.load(m_preferenceWindow, m_services.homeDir);
    return true;
}

void AppDelegate::MyClosebuttonMouseDownHandle(const Notification &)
{
    m_window.closeButtonImage = m_window.titleBar.closePressed;
    CloseTheMainWindow();
    m_window.closeButtonImage = m_window.titleBar.close;
}

void AppDelegate::CloseTheMainWindow()
{
    const bool exit = m_services.alerts.confirm(tr("Are you sure you want to Exit ?"), QString(),
                                                tr(" Exit "), tr("Cancel"));
    if (exit && prepareToQuit() && m_services.quit)
        m_services.quit();
}

bool AppDelegate::windowShouldClose()
{
    if (!prepareToQuit())
        return false;
    if (m_services.quit)
        m_services.quit();
    return true;
}

} // namespace tagmoor
