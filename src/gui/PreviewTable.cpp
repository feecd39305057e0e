/*
 * Builds the table a batch window uses to list its plan and fills it one row at a time. The table
 * starts with no rows, so a caller sets the row count before it fills any.
 */
#include "gui/PreviewTable.h"

#include <QHeaderView>
#include <QTableWidget>

namespace tagmoor::gui {

QTableWidget *makePreviewTable(const QStringList &headers, QWidget *parent)
{
    auto *table = new QTableWidget(0, int(headers.size()), parent);
    table->setHorizontalHeaderLabels(headers);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table->verticalHeader()->setVisible(false);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    return table;
}

void setPlanRow(QTableWidget *table, int row, const QStringList &cells, bool refused, bool unchanged)
{
    for (int c = 0; c < cells.size(); ++c) {
        auto *item = new QTableWidgetItem(cells[c]);
        // Only the last cell is coloured, and refused wins when both flags are set.
        if (c == cells.size() - 1 && (refused || unchanged))
            item->setForeground(refused ? refusedColour() : QColor(150, 146, 145));
        table->setItem(row, c, item);
    }
}

} // namespace tagmoor::gui
