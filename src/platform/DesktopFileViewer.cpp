#include "platform/DesktopFileViewer.h"

#include "platform/Log.h"
#include "platform/NativePath.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QFileInfo>
#include <QProcess>

namespace tagmoor {

namespace {
const QString kService = QStringLiteral("org.freedesktop.FileManager1");
const QString kObject = QStringLiteral("/org/freedesktop/FileManager1");
// The call blocks its caller, so this is the longest wait before the fallback.
constexpr int kCallTimeoutMs = 3000;
} // namespace

bool DesktopFileViewer::callFileManager(const QString &method, const QStringList &paths)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The file manager may be started on demand by the bus, so it is called
    // without asking first whether it runs; an unknown service fails fast.
    if (!bus.isConnected())
        return false;
    QStringList uris;
    for (const QString &path : paths)
        uris << urlFromPath(path).toString(QUrl::FullyEncoded);
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kObject, kService, method);
    call << uris << QString();
    const QDBusMessage reply = bus.call(call, QDBus::Block, kCallTimeoutMs);
    if (reply.type() == QDBusMessage::ErrorMessage) {
        qCInfo(lcPlatform) << "file manager" << method << "failed, using xdg-open:" << reply.errorMessage();
        return false;
    }
    return true;
}

void DesktopFileViewer::xdgOpen(const QString &target)
{
    // One argument, no shell: the target cannot become options or commands.
    if (!QProcess::startDetached(QStringLiteral("xdg-open"), {target}))
        qCWarning(lcPlatform) << "cannot start xdg-open for" << target;
}

void DesktopFileViewer::revealFile(const QString &path, const QString &rootFolder)
{
    if (callFileManager(QStringLiteral("ShowItems"), {path}))
        return;
    QString folder = QFileInfo(path).absolutePath();
    if (folder.isEmpty())
        folder = rootFolder;
    xdgOpen(urlFromPath(folder).toString(QUrl::FullyEncoded));
}

void DesktopFileViewer::openFolder(const QString &path)
{
    if (callFileManager(QStringLiteral("ShowFolders"), {path}))
        return;
    xdgOpen(urlFromPath(path).toString(QUrl::FullyEncoded));
}

void DesktopFileViewer::openUrl(const QUrl &url)
{
    // An address without a scheme, such as "example.org", counts as relative and is refused.
    if (!url.isValid() || url.isRelative()) {
        qCWarning(lcPlatform) << "not opening an invalid address" << url.toString();
        return;
    }
    xdgOpen(url.toString(QUrl::FullyEncoded));
}

} // namespace tagmoor
