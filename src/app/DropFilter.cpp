/*
 * Sorts dropped paths by the view they land on: localPaths turns the URLs of a drag into file
 * paths, and acceptedDropPaths keeps those the view takes.
 */
#include "app/DropFilter.h"

#include "library/MediaLibrary.h"
#include "model/FileTypes.h"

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
        // A folder is refused here even when its name passes the file type tests, unlike in the
        // media table.
        return (isImageFile(path) || isVideoFile(path)) && !QFileInfo(path).isDir();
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
            paths << url.toLocalFile();
    return paths;
}

} // namespace tagmoor
