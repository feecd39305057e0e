/*
 * Feeds a Qt view from the app's photo list without keeping a copy: row n is entry n of
 * localPhotoItemArray() at the moment of asking. The data() method requests pictures from the
 * thumbnail cache as the view asks for them, and the cache's ready signal comes back as a
 * dataChanged for the matching row. After entries are added or removed, reload() has to be called
 * so that views drop their old rows.
 */
#include "gui/PhotoBrowserModel.h"

#include "app/AppDelegate.h"
#include "photos/PhotoThumbnail.h"

#include <QIcon>
#include <QPixmap>

namespace tagmoor::gui {

PhotoBrowserModel::PhotoBrowserModel(AppDelegate &app, QObject *parent)
    : QAbstractListModel(parent), m_app(app)
{
    m_thumbnails.setPictureMaker(&photos::photoThumbnail);
    m_thumbnails.setFallback([](const QString &) {
        QImage blank(PhotoBrowserModel::kTileSide, PhotoBrowserModel::kTileSide, QImage::Format_ARGB32);
        blank.fill(QColor(90, 84, 82));
        return blank;
    });
    // The signal carries a record, not a row, because rows may have shifted since the picture was
    // requested. The search compares pointers, so a record that has left the list matches nothing
    // and no repaint is sent.
    connect(&m_thumbnails, &library::ThumbnailCache::ready, this, [this](const IKImageItem *record) {
        const ItemList &items = m_app.localPhotoItemArray();
        for (size_t row = 0; row < items.size(); ++row)
            if (items[row].get() == record) {
                const QModelIndex changed = index(int(row));
                emit dataChanged(changed, changed, {Qt::DecorationRole});
            }
    });
}

int PhotoBrowserModel::rowCount(const QModelIndex &parent) const
{
    // A flat list has children only under the invalid root index; a valid parent is a tile and has
    // none.
    return parent.isValid() ? 0 : int(m_app.localPhotoItemArray().size());
}

QVariant PhotoBrowserModel::data(const QModelIndex &index, int role) const
{
    const ItemList &items = m_app.localPhotoItemArray();
    // The cast turns a negative row into a huge number, so one comparison rejects both ends. With
    // 3 entries, row 3 gives an empty value.
    if (!index.isValid() || size_t(index.row()) >= items.size())
        return {};
    const ItemPtr &entry = items[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return entry->imageTitle();
    case Qt::ToolTipRole:
        return entry->filePath();
    case Qt::SizeHintRole:
        // Every tile alike, picture or not yet (the browser lays out uniform items).
        return QSize(kTileSide + 8, kTileSide + 22);
    case Qt::DecorationRole: {
        // Only tiles on screen ask: a folder of thousands starts few pictures at a time.
        const QImage image = m_thumbnails.thumbnail(entry);
        return image.isNull() ? QVariant() : QVariant(QIcon(QPixmap::fromImage(image)));
    }
    default:
        return {};
    }
}

void PhotoBrowserModel::reload()
{
    // There is nothing to rebuild between the two calls, since the rows live in the app. The reset
    // makes views ask for the count and data again, and it clears their selection.
    beginResetModel();
    endResetModel();
}

} // namespace tagmoor::gui
