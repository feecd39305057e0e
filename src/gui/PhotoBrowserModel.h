#pragma once
// The photo browser's tiles: one per entry of the item list, titled with its
// file name, its picture made on the thumbnail cache's worker pool.

#include "library/ThumbnailCache.h"

#include <QAbstractListModel>

namespace tagmoor {
class AppDelegate;
}

namespace tagmoor::gui {

class PhotoBrowserModel : public QAbstractListModel
{
    Q_OBJECT
public:
    static constexpr int kTileSide = 85;

    explicit PhotoBrowserModel(AppDelegate &app, QObject *parent = nullptr);
    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    // The list changed (entries added or removed).
    void reload();
    library::ThumbnailCache &thumbnails() { return m_thumbnails; }

private:
    AppDelegate &m_app;
    mutable library::ThumbnailCache m_thumbnails{kTileSide};
};

} // namespace tagmoor::gui
