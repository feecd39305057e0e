/*
 * Turns what the camera window asks for into requests to CameraDevices and completes them in the
 * handlers connected to its signals. Listing fills cameItemArray with records whose items live in
 * m_items, and downloads are matched to their answers by request id in m_downloads. A device can
 * vanish between request and answer, so the handlers look items up again, by device and path or by
 * index, instead of holding pointers. Commands are counted with begin() and end(), thumbnails with
 * a counter of their own, and a path that ends a request has to lower the matching one.
 */
#include "photos/CameraBrowser.h"

#include "photos/CameraDownloadName.h"
#include "platform/Log.h"
#include "platform/NativeFile.h"
#include "platform/export/TemporaryOutput.h"
#include "platform/image/ImageSource.h"
#include "writers/OutputPathPlanner.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSet>
#include <QThreadPool>

#include <algorithm>

namespace tagmoor {

namespace {

// Thumbnails are made from the file data only up to this size (a long movie is not fetched for one frame).
constexpr qint64 kMaxThumbnailSource = 256LL * 1024 * 1024;

} // namespace

CameraBrowser::CameraBrowser(CameraDevices &devices, CameraState &state, CameraBrowserEnvironment environment,
                             QObject *parent)
    : QObject(parent), m_devices(devices), m_state(state), m_env(std::move(environment))
{
    m_propertyReader.setMaxThreadCount(1);
    connect(&m_devices, &CameraDevices::devicesChanged, this, &CameraBrowser::onDevicesChanged);
    connect(&m_devices, &CameraDevices::listed, this, &CameraBrowser::onListed);
    connect(&m_devices, &CameraDevices::thumbnailFetched, this, &CameraBrowser::onThumbnailFetched);
    connect(&m_devices, &CameraDevices::downloaded, this, &CameraBrowser::onDownloaded);
    connect(&m_devices, &CameraDevices::deleted, this, &CameraBrowser::onDeleted);
}

CameraBrowser::~CameraBrowser()
{
    // Stopped first, so that discovery is no longer running while the lists it feeds are taken
    // apart.
    m_devices.stopDiscovery();
    // Records outliving the browser must not point at its items.
    for (const IKImageItemPtr &record : m_state.cameItemArray)
        record->setCameraItem(nullptr);
    m_state.cameItemArray.clear();
    m_state.mCameras.clear();
}

void CameraBrowser::startDiscovery()
{
    m_devices.startDiscovery(2000);
}

void CameraBrowser::addDevice(const CameraDeviceId &device)
{
    m_devices.addDevice(device);
}

QList<std::shared_ptr<CameraDevice>> CameraBrowser::devices() const
{
    // Copies the list but shares the devices, so a caller may keep one after it was forgotten
    // here.
    return QList<std::shared_ptr<CameraDevice>>(m_state.mCameras.begin(), m_state.mCameras.end());
}

void CameraBrowser::setWindowVisible(bool visible)
{
    if (m_windowVisible == visible)
        return;
    m_windowVisible = visible;
    emit changed();
}

void CameraBrowser::begin()
{
    // Only the step from 0 to 1 is announced: three downloads started together raise the count to
    // 3 but emit busyChanged(true) once.
    if (m_busy++ == 0)
        emit busyChanged(true);
}

void CameraBrowser::end()
{
    // The test for a positive count keeps an unmatched end() from going below zero, where the next
    // begin() would miss the step from 0. Three requests ending go 3, 2, 1, 0 and emit
    // busyChanged(false) at the last.
    if (m_busy > 0 && --m_busy == 0)
        emit busyChanged(false);
}

std::shared_ptr<CameraDevice> CameraBrowser::findDevice(const CameraDeviceId &id) const
{
    for (const auto &device : m_state.mCameras)
        if (device->id() == id)
            return device;
    return nullptr;
}

CameraDeviceItem *CameraBrowser::findItem(const CameraDeviceId &device, const QString &devicePath) const
{
    // Both parts are compared, because two cameras can hold a file at the same device path.
    for (const auto &[index, item] : m_items)
        if (item->device() == device && item->file().devicePath() == devicePath)
            return item.get();
    return nullptr;
}

CameraDeviceItem *CameraBrowser::findItem(int index) const
{
    const auto it = m_items.find(index);
    return it == m_items.end() ? nullptr : it->second.get();
}

CameraDeviceItem *CameraBrowser::itemOf(const IKImageItemPtr &record) const
{
    if (!record || !record->cameraItem())
        return nullptr;
    // The record's pointer can be followed because removeItems clears it before it destroys the
    // item. Looking the index up and comparing addresses then leaves out a record whose item is
    // not one of m_items.
    CameraDeviceItem *item = findItem(record->cameraItem()->index());
    return item == record->cameraItem() ? item : nullptr;
}

IKImageItemPtr CameraBrowser::recordOf(const CameraDeviceItem *item) const
{
    for (const IKImageItemPtr &record : m_state.cameItemArray)
        if (record->cameraItem() == item)
            return record;
    return nullptr;
}

int CameraBrowser::indexOfDevicePath(const QString &devicePath) const
{
    if (!m_current)
        return -1;
    // The comparison needs a leading slash, so "DCIM/A.JPG" is looked for as "/DCIM/A.JPG".
    const QString wanted = devicePath.startsWith(QLatin1Char('/')) ? devicePath : QLatin1Char('/') + devicePath;
    for (int i = 0; i < int(m_state.cameItemArray.size()); ++i) {
        const CameraDeviceItem *item = itemOf(m_state.cameItemArray[i]);
        if (item && item->device() == m_current->id() && item->file().devicePath() == wanted)
            return i;
    }
    return -1;
}

void CameraBrowser::setSelection(const QList<int> &indexes)
{
    // Records are remembered and not rows, because rows shift when items leave. With row 2
    // selected and row 0 removed, selection() answers 1. Indexes outside the list are passed over.
    m_selection.clear();
    for (int index : indexes)
        if (index >= 0 && index < int(m_state.cameItemArray.size()))
            m_selection << m_state.cameItemArray[index].get();
}

QList<int> CameraBrowser::selection() const
{
    QList<int> indexes;
    for (int i = 0; i < int(m_state.cameItemArray.size()); ++i)
        if (m_selection.contains(m_state.cameItemArray[i].get()))
            indexes << i;
    return indexes;
}

QList<CameraDeviceItem *> CameraBrowser::selectedItems(const QList<int> &selection) const
{
    // Sorted and made unique, so an item is handled once and in list order: 3, 1, 3, -1 becomes
    // -1, 1, 3, and the range test then drops -1. Items waiting for the answer to a delete are
    // left out too, so no command acts on them.
    QList<int> rows = selection;
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    QList<CameraDeviceItem *> items;
    for (int row : rows) {
        if (row < 0 || row >= int(m_state.cameItemArray.size()))
            continue;
        if (CameraDeviceItem *item = itemOf(m_state.cameItemArray[row]); item && !item->deleting)
            items << item;
    }
    return items;
}

// Devices.

void CameraBrowser::onDevicesChanged(const QList<CameraDeviceId> &present)
{
    bool changes = false;
    // A copy, because forgetDevice erases from mCameras during the loop. It also keeps the device
    // alive until that call returns.
    const auto known = m_state.mCameras;
    for (const auto &device : known) {
        if (!present.contains(device->id())) {
            forgetDevice(device);
            changes = true;
        }
    }
    for (const CameraDeviceId &id : present) {
        if (findDevice(id))
            continue;
        auto device = std::make_shared<CameraDevice>(id);
        m_state.mCameras.push_back(device);
        m_current = device; // the device announced last is the one commands act on
        m_deviceLabel = device->name();
        changes = true;
        emit deviceAdded(device->name());
    }
    if (m_state.mCameras.empty() && m_windowVisible) {
        // Set directly and not through setWindowVisible, so that this and the device changes share
        // the one changed() below.
        m_windowVisible = false;
        changes = true;
    }
    if (changes)
        emit changed();
    emit devicesReported();
}

void CameraBrowser::forgetDevice(const std::shared_ptr<CameraDevice> &device)
{
    // Copied, since the id is compared and used for closing after the device may have left
    // mCameras. The items go before the device, so none is left naming a device that findDevice
    // does not know.
    const CameraDeviceId id = device->id();
    removeItems([&id](const CameraDeviceItem &item) { return item.device() == id; });
    std::erase(m_state.mCameras, device);
    if (m_current == device) {
        m_current.reset();
        m_deviceLabel.clear();
    }
    m_devices.close(id);
}

// Listing.

void CameraBrowser::openDevice()
{
    // The folder check comes first, so an unusable folder raises its alert here even when no
    // device is current.
    if (readyStorageFolder().isEmpty() || !m_current)
        return;
    begin();
    m_devices.list(m_current->id());
}

void CameraBrowser::onListed(const CameraDeviceId &id, const QList<CameraFile> &files, const QString &error)
{
    // Balances the begin() of openDevice. It stands before the returns, or a device that went away
    // would leave the browser busy.
    end();
    const auto device = findDevice(id);
    if (!device)
        return; // went away meanwhile
    device->setStatus(error);
    // A failed listing leaves the items as they are, because its files say nothing about which of
    // them are gone.
    if (!error.isEmpty()) {
        emit changed();
        m_env.alerts.fail(tr("The device \"%1\" could not be opened.").arg(device->name()), error);
        return;
    }
    // A second listing keeps the items still there and adds the new ones once.
    QSet<QString> present;
    for (const CameraFile &file : files)
        present.insert(file.devicePath());
    // Items with a delete under way are kept even when the device no longer names them, so that
    // onDeleted can still find them.
    removeItems([&](const CameraDeviceItem &item) {
        return item.device() == id && !item.deleting && !present.contains(item.file().devicePath());
    });
    // findItem also sees items added earlier in this loop, so a path named twice gives one item.
    // With /a and /b known and an answer of /b, /c, /c, the step above drops /a and this one adds
    // a single /c, if its type is listed.
    for (const CameraFile &file : files)
        if (isListedCameraFile(file) && !findItem(id, file.devicePath()))
            addItem(id, file);
    emit changed();
}

void CameraBrowser::addItem(const CameraDeviceId &device, const CameraFile &file)
{
    // Indexes only grow and are not given out again, so a late thumbnail for a removed item finds
    // nothing instead of landing on a newer item.
    const int index = m_nextIndex++;
    auto item = std::make_unique<CameraDeviceItem>(device, file, index);
    const bool movie = item->isMovie();
    IKImageItemPtr record = makeImageItem();
    record->setFileName(file.name);
    record->setFileType(movie ? QStringLiteral("Movie") : QStringLiteral("Image"));
    // Listed at once with a placeholder; the thumbnail replaces it when it is made.
    record->setFileImage(m_thumbnails.placeholder(movie));
    record->setFilePath(m_thumbnails.placeholderPath(movie));
    // The record holds the plain address while m_items takes ownership below. Moving the
    // unique_ptr does not move the item, so the address stays valid.
    record->setCameraItem(item.get());
    m_items.emplace(index, std::move(item));
    m_state.cameItemArray.push_back(record);
    if (m_makeThumbnails) {
        // Counted before the request goes out. One thumbnailDone() gives the count back, whichever
        // way the attempt ends.
        ++m_thumbnailsPending;
        m_devices.fetchThumbnail(device, file);
    }
}

void CameraBrowser::removeItems(const std::function<bool(const CameraDeviceItem &)> &drop)
{
    // Record and item go together. The pointer is cleared before the item is destroyed, since the
    // record is shared and may live on elsewhere. Records without an item of this browser stay in
    // the list.
    std::erase_if(m_state.cameItemArray, [&](const IKImageItemPtr &record) {
        CameraDeviceItem *item = itemOf(record);
        if (!item || !drop(*item))
            return false;
        record->setCameraItem(nullptr);
        m_items.erase(item->index());
        return true;
    });
}

// Thumbnails.

void CameraBrowser::onThumbnailFetched(const CameraDeviceId &device, const CameraFile &file, const QByteArray &bytes)
{
    // First of two attempts: the preview sent by the device is used when there is one that
    // decodes, otherwise the file itself is fetched. If the item has left the list, only the count
    // is given back.
    const CameraDeviceItem *item = findItem(device, file.devicePath());
    if (!item) {
        thumbnailDone();
        return;
    }
    const int index = item->index();
    if (bytes.isEmpty()) {
        thumbnailFromFile(index);
        return;
    }
    // The callback carries the index and not the item, which may be gone by the time the picture
    // is decoded.
    m_thumbnails.makeFromPicture(index, bytes, [this, index](const QImage &image, const QString &path) {
        if (image.isNull())
            thumbnailFromFile(index); // a preview that does not decode
        else
            applyThumbnail(index, image, path);
    });
}

void CameraBrowser::thumbnailFromFile(int itemIndex)
{
    const CameraDeviceItem *item = findItem(itemIndex);
    const QString dataPath = m_thumbnails.dataPath(itemIndex);
    QFile data(dataPath);
    // The item is tested first because the size is read through it; a file of exactly 256 MiB
    // still passes. NewOnly fails on an existing path, so the download starts from an empty file
    // made here. After a refusal the placeholder stays and the attempt counts as done.
    if (!item || item->file().size > kMaxThumbnailSource || !m_thumbnails.isValid() ||
        !data.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        thumbnailDone();
        return;
    }
    data.close();
    const quint64 id = m_nextRequest++;
    Download download;
    download.kind = DownloadKind::Thumbnail;
    download.finalPath = dataPath;
    download.itemIndex = itemIndex;
    m_downloads.emplace(id, std::move(download));
    // Sent with background priority, while the downloads of commands leave this argument at its
    // default.
    m_devices.download(item->device(), item->file(), dataPath, id, CameraRequestPriority::Background);
}

void CameraBrowser::applyThumbnail(int itemIndex, const QImage &image, const QString &path)
{
    // When the item is gone or no picture could be made, the record keeps what it shows, but the
    // attempt is counted as finished all the same.
    if (CameraDeviceItem *item = findItem(itemIndex); item && !image.isNull() && !path.isEmpty()) {
        if (const IKImageItemPtr record = recordOf(item)) {
            record->setFileImage(image);
            record->setFilePath(path);
        }
    }
    thumbnailDone();
}

void CameraBrowser::thumbnailDone()
{
    if (m_thumbnailsPending > 0)
        --m_thumbnailsPending;
    emit changed();
}

// Downloads.

QString CameraBrowser::readyStorageFolder()
{
    // A callback that is not set counts as an empty folder name and ends in the same alert as a
    // folder that cannot be made.
    const QString folder = m_env.storageFolder ? m_env.storageFolder() : QString();
    if (!folder.isEmpty() && makePath(folder))
        return folder;
    m_env.alerts.fail(tr("There is no storage folder."),
                      tr("The storage folder \"%1\" cannot be made. Choose another one in the preferences.").arg(folder));
    return {};
}

QString CameraBrowser::freeOutputPath(const QString &folder, const QString &name)
{
    // A new planner knows nothing of earlier claims, so it is replaced only when the folder
    // changes. Otherwise two downloads named A.JPG could be given one path before either file is
    // in place.
    if (!m_planner || m_plannerFolder != folder) {
        m_planner = std::make_unique<writers::OutputPathPlanner>(folder, QStringList());
        m_plannerFolder = folder;
    }
    // Names given out in this run stay taken, and a file already there is never replaced.
    QString path = m_planner->claim(QString(), name);
    // exists() follows links and is false for a link whose target is missing, so links are asked
    // for separately. The loop relies on claim() giving another path each time the same name is
    // claimed.
    while (QFileInfo(path).exists() || QFileInfo(path).isSymLink())
        path = m_planner->claim(QString(), name);
    return path;
}

void CameraBrowser::download(const QList<int> &selection, bool addToPhotoList)
{
    // An empty choice returns before the folder is looked at, so it neither makes the folder nor
    // raises its alert.
    const QList<CameraDeviceItem *> items = selectedItems(selection);
    if (items.isEmpty())
        return;
    const QString folder = readyStorageFolder();
    if (folder.isEmpty())
        return;
    for (const CameraDeviceItem *item : items)
        startDownload(*item, addToPhotoList ? DownloadKind::Edit : DownloadKind::Plain, folder);
}

void CameraBrowser::viewExif(const QList<int> &selection)
{
    QList<CameraDeviceItem *> photos = selectedItems(selection);
    // Movies are taken out before the folder is made ready, so a selection of movies alone ends
    // quietly.
    photos.removeIf([](const CameraDeviceItem *item) { return item->isMovie(); });
    if (photos.isEmpty())
        return;
    const QString folder = readyStorageFolder();
    if (folder.isEmpty())
        return;
    for (const CameraDeviceItem *item : photos)
        startDownload(*item, DownloadKind::ViewExif, folder);
}

void CameraBrowser::startDownload(const CameraDeviceItem &item, DownloadKind kind, const QString &folder)
{
    // The name comes from the device and is checked before it becomes part of a local path. A
    // refusal is reported like a failed download, and the caller's loop goes on with the next
    // item. begin() has not run yet on the failing paths here, so no end() is due.
    const std::optional<QString> name = downloadFileName(item.file().name);
    if (!name) {
        const QString error = tr("The device names the file \"%1\", which cannot be a file name.").arg(item.file().name);
        reportDownloadFailure(item.file().name, error);
        emit downloadFinished(item.file().devicePath(), QString(), error);
        return;
    }
    Download download;
    download.kind = kind;
    download.devicePath = item.file().devicePath();
    download.name = *name;
    download.finalPath = freeOutputPath(folder, *name);
    download.output = std::make_unique<media::TemporaryOutput>(download.finalPath);
    if (!download.output->isValid()) {
        reportDownloadFailure(*name, download.output->error());
        emit downloadFinished(download.devicePath, QString(), download.output->error());
        return;
    }
    // Read before the move hands the output to m_downloads. The entry must be in the map before
    // the request goes out, because onDownloaded ignores ids it does not find.
    const QString temporary = download.output->path();
    const quint64 id = m_nextRequest++;
    m_downloads.emplace(id, std::move(download));
    begin();
    m_devices.download(item.device(), item.file(), temporary, id);
}

void CameraBrowser::onDownloaded(quint64 requestId, const QString &error)
{
    auto it = m_downloads.find(requestId);
    if (it == m_downloads.end())
        return;
    // Taken out of the map before anything else happens, so a second answer with the same id is
    // ignored.
    Download download = std::move(it->second);
    m_downloads.erase(it);
    if (download.kind == DownloadKind::Thumbnail) {
        const CameraDeviceItem *item = findItem(download.itemIndex);
        // On failure, or when the item has left the list, the data file is removed here; otherwise
        // makeFromFile takes it over.
        if (!error.isEmpty() || !item) {
            QFile::remove(download.finalPath);
            thumbnailDone();
            return;
        }
        const int index = download.itemIndex;
        m_thumbnails.makeFromFile(index, download.finalPath, item->isMovie(),
                                  [this, index](const QImage &image, const QString &path) {
                                      applyThumbnail(index, image, path);
                                  });
        return;
    }
    finishDownload(std::move(download), error);
}

void CameraBrowser::finishDownload(Download download, const QString &deviceError)
{
    QString error = deviceError;
    // An error from the device skips the commit, so an incomplete file is not put in place and the
    // device's own message is the one reported.
    if (error.isEmpty() && !download.output->commit(false))
        error = download.output->error();
    download.output.reset(); // removes the temporary file when it was not put in place
    if (!error.isEmpty()) {
        // end() runs before downloadFinished, so a receiver of that signal no longer finds this
        // request counted in isBusy().
        end();
        reportDownloadFailure(download.name, error);
        emit downloadFinished(download.devicePath, QString(), error);
        return;
    }
    const QString folder = QFileInfo(download.finalPath).absolutePath();
    switch (download.kind) {
    case DownloadKind::Edit:
        if (m_env.addToPhotoList)
            m_env.addToPhotoList(download.finalPath);
        m_env.fileViewer.revealFile(download.finalPath, folder);
        break;
    case DownloadKind::Plain:
        m_env.fileViewer.revealFile(download.finalPath, folder);
        break;
    case DownloadKind::ViewExif:
        showPropertiesOf(download.devicePath, download.finalPath);
        return; // ends when the properties are read
    // onDownloaded settles thumbnails itself, so this case only completes the switch.
    case DownloadKind::Thumbnail:
        break;
    }
    end();
    emit downloadFinished(download.devicePath, download.finalPath, QString());
}

void CameraBrowser::showPropertiesOf(const QString &devicePath, const QString &path)
{
    // Read off the main thread: a large photo does not hold up the window.
    QPointer<CameraBrowser> self(this);
    // The worker gets copies of the paths and hands the guarded pointer on without using it. The
    // pointer is tested on the main thread, where the browser lives and is destroyed.
    m_propertyReader.start([self, devicePath, path] {
        const auto source = image::ImageSource::createWithFile(path);
        const image::PropertyDictionary properties =
            source ? source->copyPropertiesAtIndex(0) : image::PropertyDictionary();
        const bool readable = bool(source);
        // The application object is the receiver because the browser may be gone when the queued
        // call runs. In that case self is null and nothing is shown.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, devicePath, path, properties, readable] {
                if (!self)
                    return;
                // Balances the begin() of startDownload, which finishDownload leaves open for this
                // kind, whether or not the image can be read.
                self->end();
                if (!readable) {
                    const QString error = tr("\"%1\" is no readable image.").arg(QFileInfo(path).fileName());
                    self->m_env.alerts.fail(tr("The metadata of \"%1\" cannot be shown.").arg(QFileInfo(path).fileName()), error);
                    emit self->downloadFinished(devicePath, path, error);
                    return;
                }
                if (self->m_env.showProperties)
                    self->m_env.showProperties(path, properties);
                emit self->downloadFinished(devicePath, path, QString());
            },
            Qt::QueuedConnection);
    });
}

void CameraBrowser::reportDownloadFailure(const QString &name, const QString &error)
{
    qCWarning(lcPhoto) << "download failed:" << name << error;
    m_env.alerts.fail(tr("The download of \"%1\" failed.").arg(name), error);
}

// Deleting.

void CameraBrowser::deleteItems(const QList<int> &selection)
{
    const QList<CameraDeviceItem *> items = selectedItems(selection);
    if (items.isEmpty())
        return;
    if (!m_env.alerts.confirm(deleteQuestion(), QString(), tr(" Delete "), tr("Cancel")))
        return;
    for (CameraDeviceItem *item : items) {
        // Marked before the request goes out. From here selectedItems skips the item, so a second
        // command does not ask for the same delete again, and a new listing does not drop it.
        item->deleting = true;
        begin();
        m_devices.remove(item->device(), item->file());
    }
    emit changed();
}

void CameraBrowser::onDeleted(const CameraDeviceId &device, const CameraFile &file, const QString &error)
{
    end();
    CameraDeviceItem *item = findItem(device, file.devicePath());
    // The item left the list while the delete was under way. Receivers still get their answer, but
    // there is nothing to change in the list.
    if (!item) {
        emit deleteFinished(file.devicePath(), error);
        return;
    }
    // Lifted after a failure too, so the item can be selected for commands again.
    item->deleting = false;
    if (error.isEmpty()) {
        // The device confirmed: only now does the item leave the list.
        const CameraDeviceItem *gone = item;
        removeItems([gone](const CameraDeviceItem &candidate) { return &candidate == gone; });
    } else {
        m_env.alerts.fail(tr("\"%1\" could not be deleted from the device.").arg(file.name), error);
    }
    emit changed();
    emit deleteFinished(file.devicePath(), error);
}

} // namespace tagmoor
