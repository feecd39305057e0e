#pragma once
// The settings of what the program fetches from the network (the update
// check and the map tiles) and the web addresses it opens. They live in the
// defaults store beside the five preferences, each with a built-in default.

#include "platform/DefaultsStore.h"

#include <QString>
#include <QUrl>

namespace tagmoor {

namespace onlinekey {
inline const QString updateUrl = QStringLiteral("updateURL");
inline const QString checkUpdatesAtStart = QStringLiteral("checkForUpdatesAtStart");
inline const QString mapTilesEnabled = QStringLiteral("mapNetworkTiles");
inline const QString mapTileUrl = QStringLiteral("mapTileURL");
} // namespace onlinekey

namespace onlineaddress {
QUrl updateDocument(); // the update check's property list
QUrl productPage();    // where a new version is downloaded
QUrl guide();
QUrl support();
inline const QString mapTiles = QStringLiteral("https://tile.openstreetmap.org/{z}/{x}/{y}.png");
} // namespace onlineaddress

struct OnlineSettings {
    QString updateUrl = onlineaddress::updateDocument().toString();
    bool checkUpdatesAtStart = false; // nothing is fetched unless the user asks for it
    bool mapTilesEnabled = true;
    QString mapTileUrl = onlineaddress::mapTiles;

    // The stored values, with the defaults for absent or unusable ones.
    static OnlineSettings load(const DefaultsStore &store);
    // Stores every value; false when the store could not be written.
    bool store(DefaultsStore &store) const;
    bool operator==(const OnlineSettings &) const = default;
};

// Whether url may serve the update document: HTTPS, or HTTP to this machine only.
bool isUsableUpdateUrl(const QUrl &url, QString *error = nullptr);
// Whether text is a tile address: HTTP(S) with the {z}, {x} and {y} places.
bool isUsableTileUrl(const QString &text, QString *error = nullptr);

} // namespace tagmoor
