#pragma once
// Which dropped paths each drop view takes, tested one by one: a drag is
// accepted when at least one path passes, and the drop hands on only those.

#include <QList>
#include <QStringList>
#include <QUrl>

namespace tagmoor {

enum class DropView {
    MediaTable,   // audio and video files, and folders (scanned by the import)
    ArtworkWell,  // pictures and videos (a video gives a frame)
    PhotoBrowser, // photos and videos; no folders
};

// The paths of paths that view takes, in order.
QStringList acceptedDropPaths(DropView view, const QStringList &paths);
// The local file paths of urls, in order (other URLs are left out).
QStringList localPaths(const QList<QUrl> &urls);

} // namespace tagmoor
