/*
 * Supplies map tiles from memory, then from disk, then from the network. A request never waits for
 * a download: tile() returns a null image and starts one, and tileArrived tells the caller to ask
 * again. Two sets of tile keys, pending and failed, keep the same tile from being requested twice
 * at once or over and over after a failure.
 */
#include "gui/TileSource.h"

#include "platform/NativeFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSaveFile>
#include <QStandardPaths>

namespace tagmoor::gui {

namespace {
// Tiles over this limit are not queued. tile() just returns a null image for them, and a later
// call, such as the repaint after tileArrived, tries again.
constexpr int kMaxDownloads = 4;
}

TileSource &TileSource::shared()
{
    static TileSource *source = new TileSource; // lives until exit, like the application
    return *source;
}

TileSource::TileSource() = default;

// An empty template selects the default one. Forgetting the failures gives tiles that failed under
// the old settings another chance under the new ones.
void TileSource::configure(const QString &urlTemplate, bool online)
{
    m_urlTemplate = urlTemplate.isEmpty() ? defaultUrlTemplate() : urlTemplate;
    m_online = online;
    m_failed.clear();
}

QString TileSource::cacheFolder() const
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/tagmoor/tiles");
}

// The key's text contains slashes, so it makes subfolders: zoom 3, x 4, y 2 ends in
// tiles/3/4/2.png.
QString TileSource::cachePath(const TileKey &key) const
{
    return cacheFolder() + QLatin1Char('/') + key.text() + QStringLiteral(".png");
}

QImage TileSource::tile(const TileKey &key)
{
    const QString text = key.text();
    if (const QImage *image = m_memory.object(text))
        return *image;
    const QString path = cachePath(key);
    if (pathStatus(path).exists) {
        QImage image(path);
        // A file that cannot be decoded counts as not cached, so the code goes on to the download,
        // which can replace it.
        if (!image.isNull()) {
            // The cache takes ownership of the copy. Each entry has the default cost of 1, so the
            // cache's limit of 256 means 256 tiles before old ones are dropped.
            m_memory.insert(text, new QImage(image));
            return image;
        }
    }
    if (m_online && !m_pending.contains(text) && !m_failed.contains(text) && m_pending.size() < kMaxDownloads)
        fetch(key);
    return {};
}

void TileSource::fetch(const TileKey &key)
{
    if (!m_network)
        m_network = new QNetworkAccessManager(this);
    // Works on a copy, so the template keeps its placeholders for the next tile. For zoom 3, x 4,
    // y 2 the default template gives a path of /3/4/2.png.
    QString url = m_urlTemplate;
    url.replace(QStringLiteral("{z}"), QString::number(key.z))
        .replace(QStringLiteral("{x}"), QString::number(key.x))
        .replace(QStringLiteral("{y}"), QString::number(key.y));
    QNetworkRequest request{QUrl(url)};
    // The tile servers' usage policies ask for an identifying User-Agent.
    request.setHeader(QNetworkRequest::UserAgentHeader,
                      QStringLiteral("Tagmoor/%1 (desktop metadata editor; tiles cached on disk)")
                          .arg(QCoreApplication::applicationVersion().isEmpty() ? QStringLiteral("1")
                                                                               : QCoreApplication::applicationVersion()));
    // A transfer stalled for 15 seconds is aborted and ends as a failure, which frees its place
    // among the pending downloads.
    request.setTransferTimeout(15000);
    const QString text = key.text();
    m_pending.insert(text);
    QNetworkReply *reply = m_network->get(request);
    // Key and text are captured by value, because the caller's key may be gone when the reply
    // finishes.
    connect(reply, &QNetworkReply::finished, this, [this, reply, key, text] {
        reply->deleteLater();
        m_pending.remove(text);
        const QByteArray bytes = reply->readAll();
        QImage image;
        if (reply->error() == QNetworkReply::NoError)
            image.loadFromData(bytes);
        // Covers both a network error and a reply that is not an image, such as an error page sent
        // with a success status. No signal follows, as there is nothing new to draw.
        if (image.isNull()) {
            m_failed.insert(text); // not again this run
            return;
        }
        const QString path = cachePath(key);
        makePath(QFileInfo(path).path());
        // The data reaches its final name only on commit(). After a short write the file is
        // discarded, so no partial tile is left in the cache.
        QSaveFile file(path);
        if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size())
            file.commit();
        // Done even if saving to disk failed; the tile can still be shown during this run.
        m_memory.insert(text, new QImage(image));
        emit tileArrived();
    });
}

} // namespace tagmoor::gui
