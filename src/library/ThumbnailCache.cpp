/*
 * Hands out thumbnails from a table keyed by record address and makes the absent ones on a small
 * thread pool. thumbnail() marks an entry pending and starts a worker; the worker posts its
 * picture back through the event loop, and finished() stores it and emits ready(). The table is
 * thus touched only on the cache's own thread and needs no lock.
 */
#include "library/ThumbnailCache.h"

#include "library/VideoFrameGrabber.h"
#include "model/FileTypes.h"

#include <QCoreApplication>
#include <QPointer>

namespace tagmoor::library {

ThumbnailCache::ThumbnailCache(int side, QObject *parent)
    : QObject(parent)
    , m_side(side)
{
    m_pool.setMaxThreadCount(2);
}

ThumbnailCache::~ThumbnailCache()
{
    // Drops jobs that have not started, then waits for the running ones, which still use the cache
    // as their context.
    m_pool.clear();
    m_pool.waitForDone();
}

void ThumbnailCache::waitForDone()
{
    m_pool.waitForDone();
    // Workers only post their results, so the queued finished() calls are delivered here; without
    // this the pictures would not be in the table yet.
    QCoreApplication::sendPostedEvents(this);
}

QImage ThumbnailCache::thumbnail(const IKImageItemPtr &record)
{
    if (!record)
        return {};
    const Artwork artwork = record->fileImage();
    const qint64 artworkKey = artwork.isNull() ? 0 : artwork.key();
    Entry &entry = m_entries[record.get()];
    // A new record can get the address of a deleted one, so the owner is compared as well as the
    // artwork key.
    if (entry.owner.lock() != record || entry.artworkKey != artworkKey) {
        entry = Entry{};
        entry.owner = record;
        entry.artworkKey = artworkKey;
    }
    if (entry.made || entry.pending)
        return entry.image;

    entry.pending = true;
    const QString path = record->filePath();
    const bool video = isVideoFile(path);
    const int side = m_side;
    const IKImageItem *key = record.get();
    QPointer<ThumbnailCache> self(this);
    // Inputs are captured by value; the record pointer serves as a lookup key and is not
    // dereferenced on the worker.
    m_pool.start([self, key, artworkKey, artwork, path, video, side, maker = m_maker] {
        QImage image;
        if (!artwork.isNull())
            image = artwork.thumbnail(side);
        else if (video)
            image = grabVideoFrame(path, side);
        else if (maker)
            image = maker(path, side);
        QObject *context = self.data();
        if (!context)
            return;
        QMetaObject::invokeMethod(
            context,
            [self, key, artworkKey, image] {
                if (self)
                    self->finished(key, artworkKey, image);
            },
            Qt::QueuedConnection);
    });
    return {};
}

void ThumbnailCache::finished(const IKImageItem *record, qint64 artworkKey, QImage image)
{
    const auto it = m_entries.find(record);
    // Drops a late result whose artwork has been replaced since the job began.
    if (it == m_entries.end() || it->artworkKey != artworkKey || it->owner.expired())
        return;
    if (image.isNull() && m_fallback)
        image = m_fallback(it->owner.lock()->filePath());
    it->pending = false;
    // Set even for a null picture, so a file that yields none is not tried again on every call.
    it->made = true;
    it->image = image;
    emit ready(record);
}

} // namespace tagmoor::library
