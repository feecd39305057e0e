#pragma once
// Camera and phone access: discovery, listing, thumbnails, downloads and
// deletions. Every request returns at once; its answer comes later as a signal
// on the thread that owns the object (the main thread). Requests to one device
// are answered in the order they were made.

#include <QList>
#include <QObject>
#include <QString>

namespace tagmoor {

// A device is known by its driver model and its port ("usb:001,004", "disk:/folder").
struct CameraDeviceId {
    QString model;
    QString port;
    friend bool operator==(const CameraDeviceId &, const CameraDeviceId &) = default;
};

// One file on a device.
struct CameraFile {
    QString folder;   // "/DCIM/100TEST" (absolute, no trailing "/")
    QString name;     // "IMG_0001.JPG"
    QString mimeType; // as the device reports it ("image/jpeg", "image/x-raw", "video/quicktime"); may be empty
    qint64 size = -1; // bytes, -1 when the device does not say
    // "FOLDER/NAME", the item's path on the device.
    QString devicePath() const { return folder + QLatin1Char('/') + name; }
    friend bool operator==(const CameraFile &, const CameraFile &) = default;
};

// Commands of the user go before background work (thumbnails) waiting for the same device.
enum class CameraRequestPriority { Command, Background };

class CameraDevices : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~CameraDevices() override = default;

    // Looks for connected devices now and then every intervalMs; devicesChanged follows each look.
    virtual void startDiscovery(int intervalMs = 2000) = 0;
    virtual void stopDiscovery() = 0;
    // Adds a device discovery cannot find (a driver model on a port); it stays until removeDevice.
    virtual void addDevice(const CameraDeviceId &device) = 0;
    virtual void removeDevice(const CameraDeviceId &device) = 0;

    // Opens the device when needed and lists every file below "/": listed follows.
    virtual void list(const CameraDeviceId &device) = 0;
    // The device's own small picture of a file (often an embedded JPEG), as background work:
    // thumbnailFetched follows.
    virtual void fetchThumbnail(const CameraDeviceId &device, const CameraFile &file) = 0;
    // Writes the file's bytes into the existing file at localPath (replacing its content): downloaded follows.
    virtual void download(const CameraDeviceId &device, const CameraFile &file, const QString &localPath,
                          quint64 requestId, CameraRequestPriority priority = CameraRequestPriority::Command) = 0;
    // Deletes the file on the device: deleted follows.
    virtual void remove(const CameraDeviceId &device, const CameraFile &file) = 0;
    // Closes the device's session (it is opened again by the next request).
    virtual void close(const CameraDeviceId &device) = 0;

signals:
    // The devices present after a look, in the order they were first seen (added ones last).
    void devicesChanged(const QList<tagmoor::CameraDeviceId> &devices);
    // error empty on success; files in folder order.
    void listed(const tagmoor::CameraDeviceId &device, const QList<tagmoor::CameraFile> &files, const QString &error);
    // bytes empty when the device has no picture for the file.
    void thumbnailFetched(const tagmoor::CameraDeviceId &device, const tagmoor::CameraFile &file,
                          const QByteArray &bytes);
    void downloaded(quint64 requestId, const QString &error);
    void deleted(const tagmoor::CameraDeviceId &device, const tagmoor::CameraFile &file, const QString &error);
};

} // namespace tagmoor
