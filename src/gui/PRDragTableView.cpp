/*
 * A row-selecting table that takes drops of files but never starts a drag. Enter, move and drop
 * all pass the drag's data through acceptedDropUrls(), so the cursor feedback and the drop itself
 * follow one rule. An accepted drop is stored and then announced; the table adds no rows itself.
 */
#include "gui/PRDragTableView.h"

#include "platform/NativePath.h"


#include <QDragEnterEvent>
#include <QHeaderView>
#include <QMimeData>
#include <QPainter>
#include <QUrl>

namespace tagmoor::gui {

QList<QUrl> acceptedDropUrls(DropView view, const QMimeData *mime)
{
    QList<QUrl> accepted;
    if (!mime || !mime->hasUrls())
        return accepted;
    // Each URL is tested as a list of one, so a refused file doesn't spoil the rest: of a web
    // link, an accepted file and a refused one, just the accepted file is kept.
    for (const QUrl &url : mime->urls())
        if (url.isLocalFile() && !acceptedDropPaths(view, {pathFromUrl(url)}).isEmpty())
            accepted << url;
    return accepted;
}

PRDragTableView::PRDragTableView(QWidget *parent)
    : QTableView(parent)
{
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DropOnly);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setShowGrid(false);
    setAlternatingRowColors(true);
    setWordWrap(false);
    setIconSize(QSize(16, 16));
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(22);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
}

QList<int> PRDragTableView::selectedRows() const
{
    QList<int> rows;
    if (!selectionModel())
        return rows;
    for (const QModelIndex &index : selectionModel()->selectedRows())
        rows << index.row();
    // The selection model promises no order: clicking row 5 and then Ctrl-clicking row 2 must
    // still give 2, 5.
    std::sort(rows.begin(), rows.end());
    return rows;
}

int PRDragTableView::lastSelectedRow() const
{
    if (!selectionModel())
        return -1;
    const QModelIndex current = selectionModel()->currentIndex();
    // The current row can be unselected. With 2, 5 and 7 selected, Ctrl-clicking 5 leaves it
    // current but deselected, so the highest selected row, 7, is returned.
    if (current.isValid() && selectionModel()->isRowSelected(current.row(), {}))
        return current.row();
    const QList<int> rows = selectedRows();
    return rows.isEmpty() ? -1 : rows.last();
}

void PRDragTableView::paintEvent(QPaintEvent *event)
{
    QTableView::paintEvent(event);
    if (m_placeholder.isEmpty() || (model() && model()->rowCount() > 0))
        return;
    // The table is a scroll area, so painting goes to the viewport, after the base class has
    // drawn.
    QPainter p(viewport());
    p.setPen(QColor(150, 146, 145));
    p.drawText(viewport()->rect().adjusted(12, 0, -12, 0), Qt::AlignCenter | Qt::TextWordWrap, m_placeholder);
}

void PRDragTableView::dragEnterEvent(QDragEnterEvent *event)
{
    if (!acceptedDropUrls(DropView::MediaTable, event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void PRDragTableView::dragMoveEvent(QDragMoveEvent *event)
{
    if (!acceptedDropUrls(DropView::MediaTable, event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void PRDragTableView::dropEvent(QDropEvent *event)
{
    const QList<QUrl> urls = acceptedDropUrls(DropView::MediaTable, event->mimeData());
    if (urls.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // Stored before the signal, so a slot that calls geturlArray() sees this drop. A refused drop
    // leaves the earlier list in place.
    m_urlArray = urls;
    emit mediaDropped(urls);
}

} // namespace tagmoor::gui
