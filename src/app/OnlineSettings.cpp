/*
 * Carries the network settings between the defaults store and memory. load starts from the
 * built-in defaults and replaces each one only by a stored value that passes its test, so one bad
 * entry does not affect the others. store writes all four back untested; an unusable address
 * stored that way is passed over at the next load.
 */
#include "app/OnlineSettings.h"

#include <QHostAddress>

namespace tagmoor {

namespace onlineaddress {
QUrl updateDocument() { return QUrl(QStringLiteral("https://www.brisvane.com/product/tagmoorVersion.plist")); }
QUrl productPage() { return QUrl(QStringLiteral("https://www.brisvane.com/product/tagmoor/")); }
QUrl guide() { return QUrl(QStringLiteral("https://www.brisvane.com/product/tagmoor/guide/")); }
QUrl support() { return QUrl(QStringLiteral("https://www.brisvane.com/support/")); }
} // namespace onlineaddress

namespace {

// Lets a check report its reason and leave in one statement; error may be null.
bool fail(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return false;
}

bool isLoopback(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

// Compares text, because a stored boolean also converts to "true" or "false". " YES " counts as
// true, while "maybe" or an absent value gives fallback.
bool boolValue(const std::optional<QVariant> &value, bool fallback)
{
    if (!value)
        return fallback;
    const QString text = value->toString().trimmed().toLower();
    if (text == QLatin1String("1") || text == QLatin1String("true") || text == QLatin1String("yes"))
        return true;
    if (text == QLatin1String("0") || text == QLatin1String("false") || text == QLatin1String("no"))
        return false;
    return fallback;
}

} // namespace

bool isUsableUpdateUrl(const QUrl &url, QString *error)
{
    if (!url.isValid() || url.host().isEmpty())
        return fail(error, QStringLiteral("the update address needs a host"));
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    if (scheme == QLatin1String("http") && isLoopback(url.host()))
        return true;
    return fail(error, QStringLiteral("the update address must use https (http only for this machine)"));
}

bool isUsableTileUrl(const QString &text, QString *error)
{
    const QUrl url(text);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("https") && scheme != QLatin1String("http")))
        return fail(error, QStringLiteral("the tile address must be an http or https address"));
    // The places may stand in any order, so an address with {z}/{y}/{x} passes too.
    for (const char *place : {"{z}", "{x}", "{y}"})
        if (!text.contains(QLatin1String(place)))
            return fail(error, QStringLiteral("the tile address needs {z}, {x} and {y}"));
    return true;
}

OnlineSettings OnlineSettings::load(const DefaultsStore &store)
{
    OnlineSettings settings;
    if (const auto url = store.value(onlinekey::updateUrl); url && isUsableUpdateUrl(QUrl(url->toString())))
        settings.updateUrl = url->toString();
    settings.checkUpdatesAtStart = boolValue(store.value(onlinekey::checkUpdatesAtStart), settings.checkUpdatesAtStart);
    settings.mapTilesEnabled = boolValue(store.value(onlinekey::mapTilesEnabled), settings.mapTilesEnabled);
    if (const auto url = store.value(onlinekey::mapTileUrl); url && isUsableTileUrl(url->toString()))
        settings.mapTileUrl = url->toString();
    return settings;
}

bool OnlineSettings::store(DefaultsStore &store) const
{
    // The values are set first and synced once, so the one result covers all four.
    store.setValue(onlinekey::updateUrl, updateUrl);
    store.setValue(onlinekey::checkUpdatesAtStart, checkUpdatesAtStart);
    store.setValue(onlinekey::mapTilesEnabled, mapTilesEnabled);
    store.setValue(onlinekey::mapTileUrl, mapTileUrl);
    return store.sync();
}

} // namespace tagmoor
