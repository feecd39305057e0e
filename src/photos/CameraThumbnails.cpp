/*
 * Turns downloaded bytes or a downloaded file into a small image and a TIFF of it in a temporary
 * folder. The two make functions queue the work on a pool of two threads, where it is decoded,
 * brought to size and written. The result is then posted back, so the callback runs in the thread
 * this object lives in. Without a valid folder the callback runs at once, inside the call, with
 * empty results. Placeholders are drawn and written in the caller's thread.
 */
#include "photos/CameraThumbnails.h"

#include "library/VideoFrameGrabber.h"
#include "platform/Log.h"
#include "platform/image/ImageDecoder.h"
#include "platform/image/ImageEncoders.h"
#include "platform/image/ImageSource.h"

#include <QDir>
#include <QFile>
#include <QPainter>

namespace tagmoor {

namespace {

QImage scaled(const QImage &image)
{
    if (image.isNull())
        return {};
    if (image.width() <= CameraThumbnails::kSide && image.height() <= CameraThumbnails::kSide)
        return image;
    // The longer side becomes kSide: a 4000x3000 picture ends up kSide wide and three quarters of
    // that high. Smaller pictures returned above are never enlarged.
    return image.scaled(CameraThumbnails::kSide, CameraThumbnails::kSide, Qt::KeepAspectRatio,
                        Qt::SmoothTransformation);
}

QImage decodePicture(const QByteArray &bytes)
{
    QImage image = QImage::fromData(bytes);
    if (!image.isNull())
        return image;
    // Raws, HEIF and the other types Qt does not read.
    if (const auto source = image::ImageSource::createWithData(bytes))
        return image::decodeImage(bytes, source->type()).image;
    // A null image passes on through scaled and finish, and reaches the callback as null with an
    // empty path.
    return {};
}

bool writeTiff(const QImage &image, const QString &path)
{
    QFile file(path);
    const QByteArray bytes = image::encodeTiff(image);
    // An empty encoding fails before the open, so it does not truncate a file already there.
    return !bytes.isEmpty() && file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

} // namespace

CameraThumbnails::CameraThumbnails(QObject *parent)
    : QObject(parent), m_folder(QDir::tempPath() + QStringLiteral("/tagmoor-camera-XXXXXX"))
{
    m_pool.setMaxThreadCount(2);
    if (!m_folder.isValid())
        qCWarning(lcPhoto) << "no folder for camera thumbnails:" << m_folder.errorString();
}

CameraThumbnails::~CameraThumbnails()
{
    // Queued jobs use this object and its folder, so they must end before the members are
    // destroyed. Results posted but not yet delivered are dropped with the object, and their
    // callbacks do not run.
    m_pool.waitForDone();
}

QImage CameraThumbnails::placeholder(bool movie) const
{
    QImage image(kSide, kSide * 3 / 4, QImage::Format_RGB32);
    image.fill(QColor(88, 84, 82));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(160, 156, 152), 4));
    painter.setBrush(Qt::NoBrush);
    const QRectF body(image.width() * 0.25, image.height() * 0.3, image.width() * 0.5, image.height() * 0.45);
    painter.drawRoundedRect(body, 6, 6);
    if (movie) {
        // A play mark.
        const QPointF centre = body.center();
        const QPolygonF play{centre + QPointF(-10, -14), centre + QPointF(-10, 14), centre + QPointF(14, 0)};
        painter.setBrush(QColor(160, 156, 152));
        painter.drawPolygon(play);
    } else {
        painter.drawEllipse(body.center(), body.height() * 0.3, body.height() * 0.3);
    }
    return image;
}

QString CameraThumbnails::placeholderPath(bool movie)
{
    QString &path = m_placeholder[movie ? 1 : 0];
    if (path.isEmpty() && isValid()) {
        const QString candidate = m_folder.filePath(movie ? QStringLiteral("placeholder-movie.tiff")
                                                          : QStringLiteral("placeholder-image.tiff"));
        // The path is remembered only after a successful write, so a failed one is tried again at
        // the next request.
        if (writeTiff(placeholder(movie), candidate))
            path = candidate;
    }
    return path;
}

QString CameraThumbnails::thumbnailPath(int index) const
{
    return m_folder.filePath(QStringLiteral("%1.tiff").arg(index));
}

QString CameraThumbnails::dataPath(int index) const
{
    return m_folder.filePath(QStringLiteral("%1.data").arg(index));
}

void CameraThumbnails::finish(int index, QImage image, Done done)
{
    QString path;
    if (!image.isNull()) {
        path = thumbnailPath(index);
        if (!writeTiff(image, path)) {
            qCWarning(lcPhoto) << "thumbnail not written:" << path;
            // The callback still gets the image; the empty path tells it that there is no file.
            path.clear();
        }
    }
    QMetaObject::invokeMethod(this, [image, path, done = std::move(done)] { done(image, path); }, Qt::QueuedConnection);
}

void CameraThumbnails::makeFromPicture(int index, const QByteArray &bytes, Done done)
{
    if (!isValid()) {
        done({}, {});
        return;
    }
    m_pool.start([this, index, bytes, done = std::move(done)]() mutable {
        finish(index, scaled(decodePicture(bytes)), std::move(done));
    });
}

void CameraThumbnails::makeFromFile(int index, const QString &dataPath, bool movie, Done done)
{
    if (!isValid()) {
        done({}, {});
        return;
    }
    m_pool.start([this, index, dataPath, movie, done = std::move(done)]() mutable {
        QImage image;
        if (movie) {
            image = library::grabVideoFrame(dataPath, kSide);
        } else {
            QFile file(dataPath);
            if (file.open(QIODevice::ReadOnly))
                image = scaled(decodePicture(file.readAll()));
        }
        // The downloaded data is spent whether or not a picture came out of it. It is removed
        // before the result is posted, so the callback must not rely on it.
        QFile::remove(dataPath);
        finish(index, std::move(image), std::move(done));
    });
}

} // namespace tagmoor
