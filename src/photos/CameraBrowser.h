#pragma once
// The camera browser: the known devices (mCameras), the device commands act on,
// the items of the opened devices (cameItemArray) with their thumbnails, and the
// commands of the camera window. It runs on the main thread; the devices answer
// there too. Every item keeps the device it was listed from, so a request for it
// goes to that device and no other; an item leaves the list when its device
// went away or confirmed its deletion.

#include "app/CameraState.h"
#include "photos/CameraDevice.h"
#include "photos/CameraThumbnails.h"
#include "platform/Alerts.h"
#include "platform/CameraDevices.h"
#include "platform/FileViewer.h"
#include "platform/image/PropertyValue.h"

#include <QHash>
#include <QObject>
#include <QThreadPool>

#include <functional>
#include <map>
#include <memory>

namespace tagmoor::media {
class TemporaryOutput;
}
namespace tagmoor::writers {
class OutputPathPlanner;
}

namespace tagmoor {

struct CameraBrowserEnvironment {
    Alerts &alerts;
    FileViewer &fileViewer;
    // The storage folder (created by the commands when missing).
    std::function<QString()> storageFolder;
    // Adds a file downloaded for editing to the photo list.
    std::function<void(const QString &path)> addToPhotoList;
    // Shows a photo's properties (view EXIF), after its download.
    std::function<void(const QString &path, const image::PropertyDictionary &properties)> showProperties;
};

class CameraBrowser : public QObject
{
    Q_OBJECT
public:
    // Texts of the window.
    static QString deleteQuestion() { return QStringLiteral("Are you sure you want to delete the selected photo ?"); }

    CameraBrowser(CameraDevices &devices, CameraState &state, CameraBrowserEnvironment environment,
                  QObject *parent = nullptr);
    ~CameraBrowser() override;

    // Discovery of connected devices (every 2 s), and a device it cannot find (driver model + port).
    void startDiscovery();
    void addDevice(const CameraDeviceId &device);
    // Whether listing asks for thumbnails (on by default).
    void setMakesThumbnails(bool on) { m_makeThumbnails = on; }

    // What the window shows.
    const std::shared_ptr<CameraDevice> &currentDevice() const { return m_current; }
    const ItemList &items() const { return m_state.cameItemArray; }
    QList<std::shared_ptr<CameraDevice>> devices() const;
    QString deviceLabel() const { return m_deviceLabel; }
    bool windowVisible() const { return m_windowVisible; }
    void setWindowVisible(bool visible);
    // The folder of the thumbnail files (removed with the browser).
    QString thumbnailFolder() const { return m_thumbnails.folder(); }
    // Requests the window waits for (open, downloads, deletes); thumbnails count apart.
    bool isBusy() const { return m_busy > 0; }
    int thumbnailsPending() const { return m_thumbnailsPending; }
    bool isIdle() const { return m_busy == 0 && m_thumbnailsPending == 0; }
    // The device item a record stands for (nullptr for other records).
    CameraDeviceItem *itemOf(const IKImageItemPtr &record) const;
    // The window's selection as indexes of items() (entries that left the list drop out).
    void setSelection(const QList<int> &indexes);
    QList<int> selection() const;
    // The index in items() of the item at device path "FOLDER/NAME" of the current device, or -1.
    int indexOfDevicePath(const QString &devicePath) const;

    // Commands over indexes of items() (any order; they act in list order).
    void openDevice();
    void download(const QList<int> &selection, bool addToPhotoList);
    void deleteItems(const QList<int> &selection);
    void viewExif(const QList<int> &selection);

signals:
    void changed();
    // After every look for devices, whether or not anything changed.
    void devicesReported();
    void busyChanged(bool busy);
    void deviceAdded(const QString &name);
    // A download of a command ended: localPath empty and error set on failure.
    void downloadFinished(const QString &devicePath, const QString &localPath, const QString &error);
    void deleteFinished(const QString &devicePath, const QString &error);

private:
    enum class DownloadKind { Plain, Edit, ViewExif, Thumbnail };
    struct Download {
        DownloadKind kind = DownloadKind::Plain;
        std::unique_ptr<media::TemporaryOutput> output; // the commands' downloads
        QString devicePath, finalPath, name;
        int itemIndex = -1; // thumbnails
    };

    void onDevicesChanged(const QList<CameraDeviceId> &present);
    void onListed(const CameraDeviceId &device, const QList<CameraFile> &files, const QString &error);
    void onThumbnailFetched(const CameraDeviceId &device, const CameraFile &file, const QByteArray &bytes);
    void onDownloaded(quint64 requestId, const QString &error);
    void onDeleted(const CameraDeviceId &device, const CameraFile &file, const QString &error);

    std::shared_ptr<CameraDevice> findDevice(const CameraDeviceId &id) const;
    CameraDeviceItem *findItem(const CameraDeviceId &device, const QString &devicePath) const;
    CameraDeviceItem *findItem(int index) const;
    IKImageItemPtr recordOf(const CameraDeviceItem *item) const;
    void addItem(const CameraDeviceId &device, const CameraFile &file);
    // Removes the records (and items) matching drop.
    void removeItems(const std::function<bool(const CameraDeviceItem &)> &drop);
    void forgetDevice(const std::shared_ptr<CameraDevice> &device);
    QList<CameraDeviceItem *> selectedItems(const QList<int> &selection) const;

    // The storage folder, made when missing; empty (alert shown) when it cannot be.
    QString readyStorageFolder();
    void startDownload(const CameraDeviceItem &item, DownloadKind kind, const QString &folder);
    QString freeOutputPath(const QString &folder, const QString &name);
    void finishDownload(Download download, const QString &error);
    void showPropertiesOf(const QString &devicePath, const QString &path);
    void reportDownloadFailure(const QString &name, const QString &error);

    void thumbnailFromFile(int itemIndex);
    void applyThumbnail(int itemIndex, const QImage &image, const QString &path);
    void thumbnailDone();

    void begin();
    void end();

    CameraDevices &m_devices;
    CameraState &m_state;
    CameraBrowserEnvironment m_env;
    CameraThumbnails m_thumbnails;
    std::shared_ptr<CameraDevice> m_current;
    QString m_deviceLabel;
    bool m_windowVisible = false;
    bool m_makeThumbnails = true;
    std::map<int, std::unique_ptr<CameraDeviceItem>> m_items; // by index
    int m_nextIndex = 1;
    quint64 m_nextRequest = 1;
    std::map<quint64, Download> m_downloads;
    QString m_plannerFolder;
    std::unique_ptr<writers::OutputPathPlanner> m_planner;
    QList<const IKImageItem *> m_selection;
    // Reads viewed photos' properties one at a time, so they are shown in download order.
    QThreadPool m_propertyReader;
    int m_busy = 0;
    int m_thumbnailsPending = 0;
};

} // namespace tagmoor
