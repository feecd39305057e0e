#pragma once
// Camera devices through libgphoto2 (PTP/MTP cameras and phones, and every
// other driver it has). libgphoto2 calls block and its objects are not shared
// between threads, so every call runs on one worker thread that this object
// owns; answers are handed to the thread that made the object. libgphoto2 has
// no hot-plug events: discovery polls the USB ports.

#include "platform/CameraDevices.h"

#include <QMutex>
#include <QThread>

#include <deque>

#include <functional>

namespace tagmoor {

class GphotoSession;

class GphotoCameraDevices : public CameraDevices
{
    Q_OBJECT
public:
    explicit GphotoCameraDevices(QObject *parent = nullptr);
    // Closes every session and ends the worker (waits for the request it is running).
    ~GphotoCameraDevices() override;

    void startDiscovery(int intervalMs = 2000) override;
    void stopDiscovery() override;
    void addDevice(const CameraDeviceId &device) override;
    void removeDevice(const CameraDeviceId &device) override;
    void list(const CameraDeviceId &device) override;
    void fetchThumbnail(const CameraDeviceId &device, const CameraFile &file) override;
    void download(const CameraDeviceId &device, const CameraFile &file, const QString &localPath, quint64 requestId,
                  CameraRequestPriority priority = CameraRequestPriority::Command) override;
    void remove(const CameraDeviceId &device, const CameraFile &file) override;
    void close(const CameraDeviceId &device) override;

    // The text for a failed libgphoto2 call: its result, with the advice for a device
    // that another program (the desktop's gvfs volume monitor) holds.
    static QString describeResult(int result, const QString &contextMessage = {});

private:
    using Work = std::function<void(GphotoSession &)>;
    // Runs work on the worker thread with the session: commands in order, background
    // work in order whenever no command waits.
    void onWorker(Work work, CameraRequestPriority priority = CameraRequestPriority::Command);
    // On the worker: runs the next waiting piece of work.
    void runNext();
    // Runs deliver on this object's thread (dropped once this object is gone).
    void deliver(std::function<void()> deliver);

    QMutex m_queueMutex;
    std::deque<Work> m_commands, m_background;
    QThread m_thread;
    GphotoSession *m_session; // lives on m_thread
};

} // namespace tagmoor
