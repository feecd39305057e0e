#pragma once
// A camera device the browser knows, and one file on it (the object a camera
// record's cameraItem points to).

#include "platform/CameraDevices.h"

#include <QString>

namespace tagmoor {

class CameraDevice
{
public:
    explicit CameraDevice(const CameraDeviceId &id) : m_id(id) {}

    const CameraDeviceId &id() const { return m_id; }
    // The name shown in the window: the driver's model name.
    const QString &name() const { return m_id.model; }
    // Why the last request failed (shown in the window), empty after a success.
    const QString &status() const { return m_status; }
    void setStatus(const QString &status) { m_status = status; }

private:
    CameraDeviceId m_id;
    QString m_status;
};

class CameraDeviceItem
{
public:
    CameraDeviceItem(const CameraDeviceId &device, const CameraFile &file, int index)
        : m_device(device), m_file(file), m_index(index)
    {
    }

    // The device the item was listed from: every request for it goes there.
    const CameraDeviceId &device() const { return m_device; }
    const CameraFile &file() const { return m_file; }
    // Unique for the run; names the item's thumbnail file.
    int index() const { return m_index; }
    bool isMovie() const;
    // A delete was asked for and not yet answered.
    bool deleting = false;

private:
    CameraDeviceId m_device;
    CameraFile m_file;
    int m_index;
};

// Whether a device file is listed, by its MIME type (image/*, video/*, raw types
// included); without a usable type, by its extension (image or video table).
bool isListedCameraFile(const CameraFile &file);
// A listed file is a movie by a video/* type, or by the video table without a type.
bool isMovieCameraFile(const CameraFile &file);

} // namespace tagmoor
