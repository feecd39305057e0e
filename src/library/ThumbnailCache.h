#pragma once
// Small pictures for the media table's Name cells: the record's artwork scaled
// down, else a frame of the video, else a fallback (the file's kind icon).
// Made lazily on a worker pool, never on the caller's thread.

#include "model/IKImageItem.h"

#include <QHash>
#include <QImage>
#include <QObject>
#include <QThreadPool>
#include <functional>

namespace tagmoor::library {

class ThumbnailCache : public QObject
{
    Q_OBJECT
public:
    // side: the longer side of a picture in pixels.
    explicit ThumbnailCache(int side, QObject *parent = nullptr);
    ~ThumbnailCache() override;

    // The picture when ready; otherwise starts making it and returns a null image
    // (ready() follows). A record whose artwork changed gets a new picture.
    QImage thumbnail(const IKImageItemPtr &record);
    // Makes the picture of a record without artwork that is no video, on the worker
    // pool (photos: a scaled decode). Set before the first thumbnail() call.
    void setPictureMaker(std::function<QImage(const QString &path, int side)> maker) { m_maker = std::move(maker); }
    // For records that neither have artwork nor yield a frame (runs on the caller's thread).
    void setFallback(std::function<QImage(const QString &path)> fallback) { m_fallback = std::move(fallback); }
    // Blocks until every started picture is made (tests, shutdown).
    void waitForDone();

signals:
    void ready(const tagmoor::IKImageItem *record);

private:
    struct Entry {
        std::weak_ptr<IKImageItem> owner;
        qint64 artworkKey = 0;
        bool pending = false;
        bool made = false;  // made (possibly without a picture)
        QImage image;
    };
    void finished(const IKImageItem *record, qint64 artworkKey, QImage image);

    int m_side;
    QThreadPool m_pool;
    QHash<const IKImageItem *, Entry> m_entries;
    std::function<QImage(const QString &)> m_fallback;
    std::function<QImage(const QString &, int)> m_maker;
};

} // namespace tagmoor::library
