#pragma once
// Map tiles of 256 pixels by z/x/y: read from a disk cache under the XDG cache
// folder, fetched from a configurable URL ("https://tile.openstreetmap.org/{z}/{x}/{y}.png"
// by default) with a proper User-Agent when network tiles are on, and kept in memory.

#include "app/OnlineSettings.h"
#include <QCache>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QString>

class QNetworkAccessManager;

namespace tagmoor::gui {

struct TileKey {
    int z = 0, x = 0, y = 0;
    QString text() const { return QStringLiteral("%1/%2/%3").arg(z).arg(x).arg(y); }
};

class TileSource : public QObject
{
    Q_OBJECT
public:
    static TileSource &shared();

    static QString defaultUrlTemplate() { return QStringLiteral("https://tile.openstreetmap.org/{z}/{x}/{y}.png"); }
    // urlTemplate: "{z}", "{x}", "{y}" are replaced; online false: only cached tiles.
    void configure(const QString &urlTemplate, bool online);
    // The folder of the disk cache (tests point XDG_CACHE_HOME elsewhere).
    QString cacheFolder() const;
    bool online() const { return m_online; }

    // The tile when it is in memory or in the disk cache; otherwise a null image and,
    // when online, a download starts (tileArrived follows).
    QImage tile(const TileKey &key);

signals:
    void tileArrived();

private:
    TileSource();
    QString cachePath(const TileKey &key) const;
    void fetch(const TileKey &key);

    QString m_urlTemplate = defaultUrlTemplate();
    bool m_online = true;
    QCache<QString, QImage> m_memory{256};
    QSet<QString> m_pending;
    QSet<QString> m_failed;
    QNetworkAccessManager *m_network = nullptr;
};

} // namespace tagmoor::gui
