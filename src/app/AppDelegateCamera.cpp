// The controller's camera commands: each forwards to the camera browser and
// keeps the window's buttons in step.
#include "app/AppDelegate.h"

#include "photos/CameraBrowser.h"
#include "photos/PropertyTree.h"
#include "platform/GphotoCameraDevices.h"

#include <QFileInfo>

namespace tagmoor {

// Commands for attached cameras go through one browser object, which cameraBrowser() builds on
// first use and then keeps. The browser is given the device source held here and m_camera, and it
// reaches back into the controller through callbacks and signals that switch window buttons and
// fill the photo pane. Replacing the device source drops the browser, so the next command builds a
// new one on the new source.
void AppDelegate::setCameraDevices(std::unique_ptr<CameraDevices> devices)
{
    // The browser was built on *m_cameraDevices, so it has to go before the devices it refers to
    // are replaced.
    m_cameraBrowser.reset();
    m_cameraDevices = std::move(devices);
}

CameraBrowser &AppDelegate::cameraBrowser()
{
    if (m_cameraBrowser)
        return *m_cameraBrowser;
    // A source set earlier wins; with none, or after a null one was set, gphoto is used.
    if (!m_cameraDevices)
        m_cameraDevices = std::make_unique<GphotoCameraDevices>();
    // The callbacks capture this, so the controller must outlive the browser that holds them.
    CameraBrowserEnvironment environment{
        m_services.alerts,
        m_services.fileViewer,
        [this] { return storagelocation(); },
        [this](const QString &path) { photoBrowserAdd({path}); },
        [this](const QString &path, const image::PropertyDictionary &properties) {
            // The downloaded photo becomes the current one, its metadata the photo pane's tree.
            m_photo.currentChooseFilePath = path;
            m_photo.currentFileName = QFileInfo(path).fileName();
            m_photo.currentExifDictionary = image::toVariantMap(properties);
            m_photoPane.tree = photos::propTree(properties);
            ++m_photoPane.revision;
        }};
    m_cameraBrowser = std::make_unique<CameraBrowser>(*m_cameraDevices, m_camera, std::move(environment));
    QObject::connect(m_cameraBrowser.get(), &CameraBrowser::busyChanged, m_cameraBrowser.get(),
                     [this](bool busy) { busy ? startProgreess() : endProgress(); });
    // With the browser as context object, the connection ends when the browser is destroyed.
    QObject::connect(m_cameraBrowser.get(), &CameraBrowser::deviceAdded, m_cameraBrowser.get(),
                     [this] { m_window.deviceModeMenuEnabled = true; });
    QObject::connect(m_cameraBrowser.get(), &CameraBrowser::changed, m_cameraBrowser.get(), [this] {
        if (m_camera.mCameras.empty())
            m_window.deletePhotoEnabled = m_window.downloadPhotoEnabled = m_window.viewExifEnabled = false;
    });
    // The window's camera task indicator follows the browser's work.
    QObject::connect(m_cameraBrowser.get(), &CameraBrowser::busyChanged, m_cameraBrowser.get(),
                     [this](bool busy) { busy ? startProgreess() : endProgress(); });
    return *m_cameraBrowser;
}

void AppDelegate::startCameraBrowser()
{
    cameraBrowser().startDiscovery();
}

void AppDelegate::OpenDeviceAction()
{
    CameraBrowser &browser = cameraBrowser();
    // Without a current device nothing is opened and the buttons keep their state.
    if (!browser.currentDevice())
        return;
    browser.openDevice();
    m_window.deletePhotoEnabled = true;
    m_window.downloadPhotoEnabled = true;
    m_window.viewExifEnabled = true;
    m_window.removeExifEnabled = true;
}

void AppDelegate::DownloadPhotoAction(const QList<int> &selection)
{
    cameraBrowser().download(selection, false);
}

void AppDelegate::DownloadImportEditePhotoAction(const QList<int> &selection)
{
    cameraBrowser().download(selection, true);
}

void AppDelegate::DeletePhotoAction(const QList<int> &selection)
{
    cameraBrowser().deleteItems(selection);
}

void AppDelegate::ViewExifData(const QList<int> &selection)
{
    cameraBrowser().viewExif(selection);
}

// Returns false when no camera is listed, and the camera window is then left as it was.
bool AppDelegate::ChangeToImportiOSDevicePhoto()
{
    CameraBrowser &browser = cameraBrowser();
    if (m_camera.mCameras.empty())
        return false;
    browser.setWindowVisible(true);
    return true;
}

} // namespace tagmoor
