#pragma once
// The media table's content: the media list (a copy of the item list that a
// column sort reorders and each refill resets) as a Qt item model of seven
// columns. A refill after a file was appended adds rows instead of rebuilding
// the table, unless the list was sorted.

#include "library/MediaSort.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QImage>
#include <functional>
#include <vector>

namespace tagmoor::library {

class MediaTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // Asked for a Name cell's picture; returns a null image when none is ready
    // yet (call thumbnailReady once it is).
    using ThumbnailProvider = std::function<QImage(const IKImageItemPtr &record)>;

    explicit MediaTableModel(QObject *parent = nullptr);

    // LoadImportedMediasonMainThread / the refill after a removal: the media
    // list becomes the item list in import order.
    void refill(const std::vector<IKImageItemPtr> &itemList);
    // The refill after an import's hand-off, which appended at most one record
    // to the item list: adds its row without comparing the whole list (a refill
    // when the list was sorted or changed otherwise).
    void refillAfterAppend(const std::vector<IKImageItemPtr> &itemList);
    // didClickTableColumn: flips the column's flag and sorts the media list by it.
    void sortByColumnClick(int column);

    const std::vector<IKImageItemPtr> &mediaList() const { return m_list; }
    IKImageItemPtr recordAt(int row) const;
    // The records shown in the given rows (rows outside the list are left out), in row order.
    QList<IKImageItemPtr> recordsAt(QList<int> rows) const;
    bool isSorted() const { return m_sorted; }
    const MediaSortFlags &sortFlags() const { return m_flags; }
    // How many refills rebuilt the whole table (for checks and statistics).
    int resetCount() const { return m_resets; }

    void setThumbnailProvider(ThumbnailProvider provider) { m_thumbnails = std::move(provider); }
    // A record's picture changed (artwork dropped, thumbnail made): redraw its Name cell.
    void thumbnailReady(const IKImageItem *record);
    // A record's texts changed (a rename): redraw its row.
    void recordChanged(const IKImageItem *record);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    void reindex(size_t from);
    void appendRows(const std::vector<IKImageItemPtr> &itemList);

    std::vector<IKImageItemPtr> m_list;
    QHash<const IKImageItem *, int> m_rowOf;
    MediaSortKeys m_sortKeys;
    MediaSortFlags m_flags;
    ThumbnailProvider m_thumbnails;
    bool m_sorted = false;
    int m_resets = 0;
};

} // namespace tagmoor::library
