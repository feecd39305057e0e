#include "platform/GphotoCameraDevices.h"

#include "platform/Log.h"
#include "platform/NativePath.h"

#include <QFile>
#include <QHash>
#include <QTimer>

#include <gphoto2/gphoto2.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

namespace tagmoor {

namespace {

// Bounds of a listing: folders nested deeper (a link cycle) or files past the count are left out.
constexpr int kMaxFolderDepth = 32;
// The count is shared by the whole listing, since walk passes one list through all its levels.
constexpr int kMaxFiles = 200000;

// A folder as libgphoto2 names it: UTF-8, "/" for the top.
QByteArray folderPath(const QString &folder)
{
    // The top folder is the empty string on our side, so that joining it with "/" and a name gives
    // "/DCIM" and not "//DCIM".
    return folder.isEmpty() ? QByteArrayLiteral("/") : folder.toUtf8();
}

QString key(const CameraDeviceId &device)
{
    // The line break keeps the two parts apart: without it, model "A" on port "Bc" and model "AB"
    // on port "c" would share one session.
    return device.model + QLatin1Char('\n') + device.port;
}

struct ListDeleter {
    void operator()(CameraList *list) const { gp_list_free(list); }
};
using ListPtr = std::unique_ptr<CameraList, ListDeleter>;

// The returned pointer owns the list. Strings read from it with gp_list_get_name or
// gp_list_get_value belong to the list, so they must be copied before it is freed.
ListPtr newList()
{
    CameraList *list = nullptr;
    gp_list_new(&list);
    return ListPtr(list);
}

struct FileDeleter {
    void operator()(::CameraFile *file) const { gp_file_unref(file); }
};
using FilePtr = std::unique_ptr<::CameraFile, FileDeleter>;

} // namespace

// The worker's side: libgphoto2's context, driver list and open sessions.
class GphotoSession : public QObject
{
public:
    GphotoSession() = default;
    // Must run on the worker thread, because closing the cameras talks to the devices and the
    // timer is a child of this object.
    ~GphotoSession() override { closeAll(); }

    // Discovery.
    void startPolling(int intervalMs);
    void stopPolling();
    QList<CameraDeviceId> poll();
    void addDevice(const CameraDeviceId &device);
    void removeDevice(const CameraDeviceId &device);

    // Requests; each returns an error text, empty on success.
    QString list(const CameraDeviceId &device, QList<CameraFile> &files);
    QByteArray thumbnail(const CameraDeviceId &device, const CameraFile &file);
    QString download(const CameraDeviceId &device, const CameraFile &file, const QString &localPath);
    QString remove(const CameraDeviceId &device, const CameraFile &file);
    void close(const CameraDeviceId &device);
    void closeAll();

    // Called on the worker thread with the full device list. It has to be set before polling
    // starts or a device is added or removed, as the callers do not check it for being empty.
    std::function<void(const QList<CameraDeviceId> &)> onDevicesChanged;

private:
    GPContext *context();
    CameraAbilitiesList *abilities();
    // The open session of device, opening it first; nullptr with error set.
    Camera *camera(const CameraDeviceId &device, QString &error);
    // After a failed call: a session whose device went away is closed (the next request reopens).
    void dropIfGone(const CameraDeviceId &device, int result);
    // Turns a result code into text and uses up the stored context message.
    QString failure(int result);
    void walk(Camera *camera, const QString &folder, int depth, QList<CameraFile> &files);

    static void contextError(GPContext *, const char *text, void *data);

    GPContext *m_context = nullptr;
    CameraAbilitiesList *m_abilities = nullptr;
    // Open cameras by key(device). Each pointer holds one reference, given back in close or
    // closeAll.
    QHash<QString, Camera *> m_open;
    QList<CameraDeviceId> m_detected; // last poll, first-seen order
    QList<CameraDeviceId> m_added;    // given explicitly
    QString m_contextMessage;         // libgphoto2's last error text
    QTimer *m_timer = nullptr;
};

void GphotoSession::contextError(GPContext *, const char *text, void *data)
{
    // libgphoto2 calls this during a failing call, before that call returns its code, so failure
    // can add the text afterwards. A later message replaces an earlier one.
    static_cast<GphotoSession *>(data)->m_contextMessage = QString::fromLocal8Bit(text).trimmed();
}

GPContext *GphotoSession::context()
{
    // Created on first use, so that the context comes into being on the worker thread and not in
    // the constructor's thread.
    if (!m_context) {
        m_context = gp_context_new();
        gp_context_set_error_func(m_context, &GphotoSession::contextError, this);
    }
    return m_context;
}

CameraAbilitiesList *GphotoSession::abilities()
{
    if (!m_abilities) {
        gp_abilities_list_new(&m_abilities);
        // Loading happens once for the life of the list. A failed load is logged and the list is
        // kept, so it is not tried again on the next call.
        const int result = gp_abilities_list_load(m_abilities, context());
        if (result < GP_OK)
            qCWarning(lcPlatform) << "camera drivers not loaded:" << gp_result_as_string(result);
    }
    return m_abilities;
}

QString GphotoSession::failure(int result)
{
    const QString text = GphotoCameraDevices::describeResult(result, m_contextMessage);
    // Cleared so that a later error, perhaps from another device, does not repeat this text.
    m_contextMessage.clear();
    return text;
}

void GphotoSession::startPolling(int intervalMs)
{
    // The timer is created here and not with the session, because a QTimer must be started in the
    // thread it belongs to. A second call reuses it and just sets the new interval.
    if (!m_timer) {
        m_timer = new QTimer(this);
        QObject::connect(m_timer, &QTimer::timeout, this, [this] { onDevicesChanged(poll()); });
    }
    m_timer->start(intervalMs);
    // The first look happens at once; the timer's first one would come only after intervalMs.
    onDevicesChanged(poll());
}

void GphotoSession::stopPolling()
{
    if (m_timer)
        m_timer->stop();
}

QList<CameraDeviceId> GphotoSession::poll()
{
    // The driver list is loaded once; the ports are enumerated anew (devices come and go).
    GPPortInfoList *ports = nullptr;
    // Ports are read again on each look, since a newly plugged device brings a new port. If they
    // cannot be loaded, detection is skipped and the found list stays empty.
    gp_port_info_list_new(&ports);
    ListPtr found = newList();
    if (gp_port_info_list_load(ports) >= GP_OK)
        gp_abilities_list_detect(abilities(), ports, found.get(), context());
    gp_port_info_list_free(ports);

    QList<CameraDeviceId> now;
    bool specificUsb = false;
    for (int i = 0; i < gp_list_count(found.get()); ++i) {
        const char *model = nullptr, *port = nullptr;
        gp_list_get_name(found.get(), i, &model);
        gp_list_get_value(found.get(), i, &port);
        const CameraDeviceId device{QString::fromUtf8(model), QString::fromUtf8(port)};
        // "usb:" alone has 4 characters, so a longer port such as "usb:001,004" carries an
        // address.
        specificUsb |= device.port.startsWith(QLatin1String("usb:")) && device.port.size() > 4;
        now << device;
    }
    // The generic "usb:" entry stands for a device that is listed again with its bus address.
    if (specificUsb)
        now.removeIf([](const CameraDeviceId &d) { return d.port == QLatin1String("usb:"); });

    // Devices keep the place they had at the last look. If that was A, B and the library now
    // reports C, B, A, the result is A, B, C. A device that has vanished loses its session here,
    // so a later request has to open it anew.
    QList<CameraDeviceId> kept;
    for (const CameraDeviceId &device : m_detected) {
        if (now.contains(device))
            kept << device;
        else
            close(device);
    }
    for (const CameraDeviceId &device : now)
        if (!kept.contains(device))
            kept << device;
    m_detected = kept;
    // Added devices go last, and one that was also detected is listed once. They are kept out of
    // m_detected, or the next look would drop them as vanished.
    QList<CameraDeviceId> all = m_detected;
    for (const CameraDeviceId &device : m_added)
        if (!all.contains(device))
            all << device;
    return all;
}

void GphotoSession::addDevice(const CameraDeviceId &device)
{
    if (!m_added.contains(device))
        m_added << device;
    // Reports at once from the last look's result, without asking the ports again.
    QList<CameraDeviceId> all = m_detected;
    for (const CameraDeviceId &added : m_added)
        if (!all.contains(added))
            all << added;
    onDevicesChanged(all);
}

void GphotoSession::removeDevice(const CameraDeviceId &device)
{
    m_added.removeAll(device);
    // A device that is also detected stays in the list, so its session stays open too.
    if (!m_detected.contains(device))
        close(device);
    QList<CameraDeviceId> all = m_detected;
    for (const CameraDeviceId &added : m_added)
        if (!all.contains(added))
            all << added;
    onDevicesChanged(all);
}

Camera *GphotoSession::camera(const CameraDeviceId &device, QString &error)
{
    // An open session is reused without checking that the device still answers; dropIfGone closes
    // it after a call has failed.
    if (Camera *open = m_open.value(key(device)))
        return open;
    CameraAbilitiesList *drivers = abilities();
    // The lookup gives the driver's index in the list, or a negative error code when no driver has
    // that exact name.
    const int model = gp_abilities_list_lookup_model(drivers, device.model.toUtf8().constData());
    if (model < GP_OK) {
        error = QStringLiteral("No camera driver is named \"%1\".").arg(device.model);
        return nullptr;
    }
    CameraAbilities abilities;
    gp_abilities_list_get_abilities(drivers, model, &abilities);

    GPPortInfoList *ports = nullptr;
    gp_port_info_list_new(&ports);
    gp_port_info_list_load(ports);
    const int portIndex = gp_port_info_list_lookup_path(ports, device.port.toUtf8().constData());
    GPPortInfo portInfo = nullptr;
    if (portIndex >= GP_OK)
        gp_port_info_list_get_info(ports, portIndex, &portInfo);
    // portInfo stays null both when the path is unknown and when its entry cannot be read. The
    // port list is freed on this way out as well.
    if (!portInfo) {
        gp_port_info_list_free(ports);
        error = QStringLiteral("There is no port \"%1\".").arg(device.port);
        return nullptr;
    }

    Camera *camera = nullptr;
    gp_camera_new(&camera);
    gp_camera_set_abilities(camera, abilities);
    gp_camera_set_port_info(camera, portInfo); // copies the port's description
    gp_port_info_list_free(ports);
    // This is the first real contact with the device; the calls before it just fill in the camera
    // object. On failure the object is released and not stored, so the next request starts afresh.
    const int result = gp_camera_init(camera, context());
    if (result < GP_OK) {
        error = failure(result);
        gp_camera_unref(camera);
        return nullptr;
    }
    m_open.insert(key(device), camera);
    return camera;
}

void GphotoSession::dropIfGone(const CameraDeviceId &device, int result)
{
    // These codes suggest a lost or stuck connection. Others, such as a missing file, leave the
    // session open for the next request.
    if (result == GP_ERROR_IO || result == GP_ERROR_IO_READ || result == GP_ERROR_IO_WRITE ||
        result == GP_ERROR_IO_USB_FIND || result == GP_ERROR_CAMERA_ERROR || result == GP_ERROR_TIMEOUT)
        close(device);
}

void GphotoSession::close(const CameraDeviceId &device)
{
    // take removes the entry as it returns it, so a second close of the same device finds nothing
    // and does nothing.
    if (Camera *camera = m_open.take(key(device))) {
        gp_camera_exit(camera, context());
        gp_camera_unref(camera);
    }
}

void GphotoSession::closeAll()
{
    // Cameras go first, because gp_camera_exit still needs the context; the driver list and the
    // context are freed after them. The pointers are reset, so context and abilities would create
    // new ones if called again.
    for (Camera *camera : std::as_const(m_open)) {
        gp_camera_exit(camera, context());
        gp_camera_unref(camera);
    }
    m_open.clear();
    if (m_abilities)
        gp_abilities_list_free(m_abilities);
    m_abilities = nullptr;
    if (m_context)
        gp_context_unref(m_context);
    m_context = nullptr;
}

void GphotoSession::walk(Camera *camera, const QString &folder, int depth, QList<CameraFile> &files)
{
    // Lists the files of this folder before going into its subfolders, so files come out parent
    // first. A folder whose files cannot be listed adds none, but its subfolders are still tried.
    const QByteArray path = folderPath(folder);
    ListPtr names = newList();
    if (gp_camera_folder_list_files(camera, path.constData(), names.get(), context()) >= GP_OK) {
        for (int i = 0; i < gp_list_count(names.get()) && files.size() < kMaxFiles; ++i) {
            const char *name = nullptr;
            gp_list_get_name(names.get(), i, &name);
            CameraFile file{folder, QString::fromUtf8(name), {}, -1};
            CameraFileInfo info{};
            // A file whose details cannot be read is still listed, with an empty type and size -1.
            // The fields mask tells which details the device really filled in.
            if (gp_camera_file_get_info(camera, path.constData(), name, &info, context()) >= GP_OK) {
                if (info.file.fields & GP_FILE_INFO_TYPE)
                    file.mimeType = QString::fromLatin1(info.file.type);
                if (info.file.fields & GP_FILE_INFO_SIZE)
                    file.size = qint64(info.file.size);
            }
            files << file;
        }
    }
    // The top folder has depth 0. Files at depth 32 are still listed, but the folders below them
    // are not entered.
    if (depth >= kMaxFolderDepth)
        return;
    ListPtr folders = newList();
    if (gp_camera_folder_list_folders(camera, path.constData(), folders.get(), context()) < GP_OK)
        return;
    // The names are copied first so that the folder list can be freed before the recursion,
    // instead of one staying alive at each level.
    QStringList subfolders;
    for (int i = 0; i < gp_list_count(folders.get()); ++i) {
        const char *name = nullptr;
        gp_list_get_name(folders.get(), i, &name);
        subfolders << folder + QLatin1Char('/') + QString::fromUtf8(name);
    }
    folders.reset();
    for (const QString &subfolder : subfolders)
        walk(camera, subfolder, depth + 1, files);
}

QString GphotoSession::list(const CameraDeviceId &device, QList<CameraFile> &files)
{
    // A fresh session: drivers and libgphoto2 cache a listing, and the card may have changed.
    close(device);
    QString error;
    Camera *open = camera(device, error);
    if (!open)
        return error;
    walk(open, QString(), 0, files);
    return {};
}

QByteArray GphotoSession::thumbnail(const CameraDeviceId &device, const CameraFile &file)
{
    QString error;
    Camera *open = camera(device, error);
    if (!open)
        return {};
    ::CameraFile *raw = nullptr;
    gp_file_new(&raw);
    FilePtr preview(raw);
    const int result = gp_camera_file_get(open, folderPath(file.folder).constData(),
                                          file.name.toUtf8().constData(), GP_FILE_TYPE_PREVIEW, raw, context());
    // A missing preview is reported as empty bytes without text, so its message must not turn up
    // in the next request's error.
    m_contextMessage.clear();
    if (result < GP_OK) {
        dropIfGone(device, result);
        return {};
    }
    // The data belongs to the file object, which preview frees on return; the QByteArray made
    // below takes its own copy.
    const char *data = nullptr;
    unsigned long size = 0;
    if (gp_file_get_data_and_size(raw, &data, &size) < GP_OK || !data)
        return {};
    return QByteArray(data, qsizetype(size));
}

QString GphotoSession::download(const CameraDeviceId &device, const CameraFile &file, const QString &localPath)
{
    QString error;
    Camera *open = camera(device, error);
    if (!open)
        return error;
    const int fd = ::open(encodePath(localPath).constData(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return QStringLiteral("The download file could not be opened: %1").arg(QString::fromLocal8Bit(strerror(errno)));
    // libgphoto2 closes the descriptor it is given: it gets a duplicate, this one tells the size.
    const int gphotoFd = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    ::CameraFile *raw = nullptr;
    if (gphotoFd < 0 || gp_file_new_from_fd(&raw, gphotoFd) < GP_OK) {
        if (gphotoFd >= 0)
            ::close(gphotoFd);
        ::close(fd);
        return QStringLiteral("The download could not be started.");
    }
    const int result = gp_camera_file_get(open, folderPath(file.folder).constData(),
                                          file.name.toUtf8().constData(), GP_FILE_TYPE_NORMAL, raw, context());
    gp_file_unref(raw);
    struct stat written{};
    const bool sized = ::fstat(fd, &written) == 0;
    const bool closed = ::close(fd) == 0;
    if (result < GP_OK) {
        dropIfGone(device, result);
        return failure(result);
    }
    if (!sized || !closed)
        return QStringLiteral("The downloaded file could not be written completely.");
    // A short file is a broken transfer. PTP sizes are 32-bit: 0xFFFFFFFF only says "4 GiB or more".
    if (file.size > 0 && file.size != 0xFFFFFFFFLL && qint64(written.st_size) != file.size)
        return QStringLiteral("The device sent %1 of %2 bytes.").arg(qint64(written.st_size)).arg(file.size);
    return {};
}

QString GphotoSession::remove(const CameraDeviceId &device, const CameraFile &file)
{
    QString error;
    Camera *open = camera(device, error);
    if (!open)
        return error;
    // The session stays open afterwards, so several files can be deleted without connecting again
    // each time.
    const int result = gp_camera_file_delete(open, folderPath(file.folder).constData(),
                                             file.name.toUtf8().constData(), context());
    if (result < GP_OK) {
        dropIfGone(device, result);
        return failure(result);
    }
    return {};
}

QString GphotoCameraDevices::describeResult(int result, const QString &contextMessage)
{
    QString text;
    switch (result) {
    // These three codes mean that something else holds the device, so the text tells the user how
    // to free it instead of giving the library's short message.
    case GP_ERROR_IO_USB_CLAIM:
    case GP_ERROR_IO_LOCK:
    case GP_ERROR_CAMERA_BUSY:
        text = QStringLiteral("The device is in use by another program, most likely the desktop's file manager "
                              "(gvfs), which mounts cameras and phones when they are plugged in. Unmount the device "
                              "there (or end gvfs-gphoto2-volume-monitor and gvfsd-gphoto2) and open it again.");
        break;
    case GP_ERROR_FILE_NOT_FOUND:
        text = QStringLiteral("The file is no longer on the device.");
        break;
    case GP_ERROR_IO_USB_FIND:
    case GP_ERROR_MODEL_NOT_FOUND:
        text = QStringLiteral("The device is no longer connected.");
        break;
    default:
        text = QString::fromUtf8(gp_result_as_string(result)) + QLatin1Char('.');
        break;
    }
    // The context message is added only when the text does not contain it already, so the same
    // words are not shown twice.
    if (!contextMessage.isEmpty() && !text.contains(contextMessage))
        text += QLatin1Char(' ') + contextMessage;
    return text;
}

// The session has no parent, because an object with a parent cannot be moved to another thread.
GphotoCameraDevices::GphotoCameraDevices(QObject *parent) : CameraDevices(parent), m_session(new GphotoSession)
{
    m_thread.setObjectName(QStringLiteral("camera devices"));
    m_session->moveToThread(&m_thread);
    // Set before the thread starts, so the worker never sees it half written. It runs on the
    // worker, hence the detour through deliver.
    m_session->onDevicesChanged = [this](const QList<CameraDeviceId> &devices) {
        deliver([this, devices] { emit devicesChanged(devices); });
    };
    m_thread.start();
}

GphotoCameraDevices::~GphotoCameraDevices()
{
    // The session closes its devices on its own thread; answers still queued for this object are dropped.
    QMetaObject::invokeMethod(m_session, [session = m_session] { delete session; }, Qt::BlockingQueuedConnection);
    // The blocking call before this waits its turn behind the runs already queued, so pending
    // work, downloads included, is finished first. It would deadlock if this destructor ran on the
    // worker thread itself. Only then is the event loop ended and the thread joined, while the
    // queues and the mutex still exist.
    m_thread.quit();
    m_thread.wait();
}

void GphotoCameraDevices::onWorker(Work work, CameraRequestPriority priority)
{
    {
        // The lock covers just the push. The run is posted after it, so a worker that wakes up
        // finds the work already in its queue.
        QMutexLocker lock(&m_queueMutex);
        (priority == CameraRequestPriority::Command ? m_commands : m_background).push_back(std::move(work));
    }
    // One run per piece of work; each takes the most urgent one waiting then.
    QMetaObject::invokeMethod(m_session, [this] { runNext(); }, Qt::QueuedConnection);
}

void GphotoCameraDevices::runNext()
{
    Work work;
    {
        QMutexLocker lock(&m_queueMutex);
        // Commands win whenever there are any. If a thumbnail is queued and then a download, the
        // first run takes the download and the second the thumbnail. Within one queue the order is
        // first in, first out, and work that has started is not interrupted.
        std::deque<Work> &queue = m_commands.empty() ? m_background : m_commands;
        if (queue.empty())
            return;
        work = std::move(queue.front());
        queue.pop_front();
    }
    // Runs without the lock, so new requests can be queued during a long transfer.
    work(*m_session);
}

void GphotoCameraDevices::deliver(std::function<void()> deliver)
{
    // With this object as the receiver, the call runs in its thread, and Qt discards it if the
    // object is destroyed first.
    QMetaObject::invokeMethod(this, std::move(deliver), Qt::QueuedConnection);
}

void GphotoCameraDevices::startDiscovery(int intervalMs)
{
    // Polling shares the worker with the requests, so a look that falls due during a download
    // waits until that work ends.
    onWorker([intervalMs](GphotoSession &session) { session.startPolling(intervalMs); });
}

void GphotoCameraDevices::stopDiscovery()
{
    onWorker([](GphotoSession &session) { session.stopPolling(); });
}

void GphotoCameraDevices::addDevice(const CameraDeviceId &device)
{
    onWorker([device](GphotoSession &session) { session.addDevice(device); });
}

void GphotoCameraDevices::removeDevice(const CameraDeviceId &device)
{
    onWorker([device](GphotoSession &session) { session.removeDevice(device); });
}

void GphotoCameraDevices::list(const CameraDeviceId &device)
{
    // The arguments are captured by value, since the caller's references may be gone when the work
    // runs. The files and the error are copied again for the signal.
    onWorker([this, device](GphotoSession &session) {
        QList<CameraFile> files;
        const QString error = session.list(device, files);
        deliver([this, device, files, error] { emit listed(device, files, error); });
    });
}

void GphotoCameraDevices::fetchThumbnail(const CameraDeviceId &device, const CameraFile &file)
{
    // Background priority lets a user's command overtake a long row of waiting thumbnails.
    onWorker(
        [this, device, file](GphotoSession &session) {
            const QByteArray bytes = session.thumbnail(device, file);
            deliver([this, device, file, bytes] { emit thumbnailFetched(device, file, bytes); });
        },
        CameraRequestPriority::Background);
}

void GphotoCameraDevices::download(const CameraDeviceId &device, const CameraFile &file, const QString &localPath,
                                   quint64 requestId, CameraRequestPriority priority)
{
    // The priority picks the queue and is not needed by the work itself. The answer carries just
    // requestId, so the caller matches it to the file.
    onWorker(
        [this, device, file, localPath, requestId](GphotoSession &session) {
            const QString error = session.download(device, file, localPath);
            deliver([this, requestId, error] { emit downloaded(requestId, error); });
        },
        priority);
}

void GphotoCameraDevices::remove(const CameraDeviceId &device, const CameraFile &file)
{
    onWorker([this, device, file](GphotoSession &session) {
        const QString error = session.remove(device, file);
        deliver([this, device, file, error] { emit deleted(device, file, error); });
    });
}

void GphotoCameraDevices::close(const CameraDeviceId &device)
{
    // Queued as a command like the others, so it takes effect after the commands made before it;
    // no signal follows. A thumbnail still waiting runs later and opens the device again.
    onWorker([device](GphotoSession &session) { session.close(device); });
}

} // namespace tagmoor
