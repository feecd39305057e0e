/*
 * Narrows a drag to what the view under it can use. URLs are first reduced to local paths, then
 * each path is tested alone, so one unsuitable file does not reject its neighbours, and the input
 * order is kept.
 */
#include "app/DropFilter.h"

#include "library/MediaLibrary.h"
#include "model/FileTypes.h"
#include "platform/NativeFile.h"
#include "platform/NativePath.h"

#include <QFileInfo>

namespace tagmoor {

namespace {

bool takes(DropView view, const QString &path)
{
    switch (view) {
    case DropView::MediaTable:
        return library::MediaLibrary::acceptsMediaDrop({path});
    case DropView::ArtworkWell:
    case DropView::PhotoBrowser:
        // The folder test stands last, so path status is looked up only for images and videos.
        return (isImageFile(path) || isVideoFile(path)) && !pathStatus(path).isFolder;
    }
    return false;
}

} // namespace

QStringList acceptedDropPaths(DropView view, const QStringList &paths)
{
    QStringList accepted;
    for (const QString &path : paths)
        if (!path.isEmpty() && takes(view, path))
            accepted << path;
    return accepted;
}

QStringList localPaths(const QList<QUrl> &urls)
{
    QStringList paths;
    for (const QUrl &url : urls)
        if (url.isLocalFile())
            paths << pathFromUrl(url);
    return paths;
}

} // namespace tagmoor
