/*
 * Presents the media list to Qt views and keeps three things in step: the shown order in m_list,
 * the row of each record in m_rowOf, and the cached sort keys. Refills either append rows, when
 * the shown list is an unsorted beginning of the new one, or reset the model. A header click sorts
 * a copy and swaps it in, after which the next refill has to rebuild. Change notices find their
 * row by the record's address, so reindex must follow each change of m_list.
 */
#include "library/MediaTableModel.h"

#include <QBrush>
#include <QColor>

namespace tagmoor::library {

MediaTableModel::MediaTableModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

void MediaTableModel::reindex(size_t from)
{
    // Rows before from keep their numbers, so an append only adds entries; a new order or content
    // starts at 0 and must drop records that are gone.
    if (from == 0)
        m_rowOf.clear();
    for (size_t i = from; i < m_list.size(); ++i)
        m_rowOf.insert(m_list[i].get(), int(i));
}

void MediaTableModel::refill(const std::vector<IKImageItemPtr> &itemList)
{
    const size_t shown = m_list.size();
    // The size test comes first because std::equal reads as many items from itemList as are shown.
    const bool grewOnly = !m_sorted && itemList.size() >= shown
                          && std::equal(m_list.begin(), m_list.end(), itemList.begin());
    if (grewOnly) {
        appendRows(itemList);
        return;
    }
    beginResetModel();
    m_list = itemList;
    m_sorted = false;
    reindex(0);
    m_sortKeys.keepOnly(m_list);
    for (const IKImageItemPtr &r : m_list)
        m_sortKeys.add(*r);
    endResetModel();
    ++m_resets;
}

void MediaTableModel::refillAfterAppend(const std::vector<IKImageItemPtr> &itemList)
{
    const size_t shown = m_list.size();
    // Only the ends of the shown part are compared, so the cost does not grow with the list: with
    // 3 rows shown and 4 items given, items 0 and 2 must match and item 3 becomes the new row. A
    // replacement in the middle goes unnoticed here. The test for 0 shown keeps front and back off
    // an empty list.
    const bool appended = !m_sorted && (itemList.size() == shown || itemList.size() == shown + 1)
                          && (shown == 0 || (itemList.front() == m_list.front() && itemList[shown - 1] == m_list.back()));
    if (appended)
        appendRows(itemList);
    else
        refill(itemList);
}

void MediaTableModel::appendRows(const std::vector<IKImageItemPtr> &itemList)
{
    const size_t shown = m_list.size();
    if (itemList.size() == shown)
        return;
    // Qt takes the last row inclusively: growing from 3 to 5 items announces rows 3 to 4. Equal
    // sizes returned above, as they would give a last row before the first.
    beginInsertRows({}, int(shown), int(itemList.size()) - 1);
    m_list.insert(m_list.end(), itemList.begin() + qsizetype(shown), itemList.end());
    reindex(shown);
    for (size_t i = shown; i < m_list.size(); ++i)
        m_sortKeys.add(*m_list[i]);
    endInsertRows();
}

void MediaTableModel::sortByColumnClick(int column)
{
    if (column < 0 || column >= kMediaColumnCount)
        return;
    const auto c = MediaColumn(column);
    // Flags start false, so the first click on a column sorts with d true and the second with d
    // false.
    const bool d = m_flags.flip(c);
    std::vector<IKImageItemPtr> sorted = m_list;
    sortMediaList(sorted, c, d, m_sortKeys);
    beginResetModel();
    m_list = std::move(sorted);
    m_sorted = true;
    reindex(0);
    endResetModel();
}

IKImageItemPtr MediaTableModel::recordAt(int row) const
{
    if (row < 0 || size_t(row) >= m_list.size())
        return nullptr;
    return m_list[size_t(row)];
}

QList<IKImageItemPtr> MediaTableModel::recordsAt(QList<int> rows) const
{
    // Sorting first puts equal rows side by side, which std::unique needs to leave each row once.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    QList<IKImageItemPtr> records;
    for (int row : rows)
        if (IKImageItemPtr r = recordAt(row))
            records.append(std::move(r));
    return records;
}

void MediaTableModel::thumbnailReady(const IKImageItem *record)
{
    // The pointer serves only as a lookup key and is not dereferenced; a record without a row is
    // ignored.
    const auto it = m_rowOf.constFind(record);
    if (it == m_rowOf.constEnd())
        return;
    const QModelIndex cell = index(it.value(), int(MediaColumn::Name));
    emit dataChanged(cell, cell, {Qt::DecorationRole});
}

void MediaTableModel::recordChanged(const IKImageItem *record)
{
    const auto it = m_rowOf.constFind(record);
    if (it == m_rowOf.constEnd())
        return;
    emit dataChanged(index(it.value(), 0), index(it.value(), columnCount() - 1));
}

int MediaTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_list.size());
}

int MediaTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : kMediaColumnCount;
}

QVariant MediaTableModel::data(const QModelIndex &index, int role) const
{
    const IKImageItemPtr record = index.isValid() ? recordAt(index.row()) : nullptr;
    if (!record || index.column() >= kMediaColumnCount)
        return {};
    const auto column = MediaColumn(index.column());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return mediaCellText(*record, column);
    case Qt::ForegroundRole:
        return QBrush(Qt::white);
    case Qt::DecorationRole: {
        if (column != MediaColumn::Name)
            return {};
        if (m_thumbnails) {
            const QImage thumbnail = m_thumbnails(record);
            if (!thumbnail.isNull())
                return thumbnail;
        }
        return {};
    }
    default:
        return {};
    }
}

QVariant MediaTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= kMediaColumnCount)
        return {};
    if (role == Qt::DisplayRole)
        return QString::fromLatin1(mediaColumns()[size_t(section)].title);
    if (role == Qt::UserRole)
        return QString::fromLatin1(mediaColumns()[size_t(section)].identifier);
    return {};
}

} // namespace tagmoor::library
