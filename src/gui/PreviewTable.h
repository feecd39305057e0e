#pragma once
// The read-only table of the batch windows that shows each file's plan.

#include <QColor>
#include <QStringList>

class QTableWidget;
class QWidget;

namespace tagmoor::gui {

// The colour of a file's reason when it cannot be changed.
inline QColor refusedColour() { return QColor(255, 150, 130); }

// A table with these column headers, stretched, without row numbers, selection or editing.
QTableWidget *makePreviewTable(const QStringList &headers, QWidget *parent);

// Fills one row with cells; the last cell in the refused colour when refused,
// in grey when unchanged.
void setPlanRow(QTableWidget *table, int row, const QStringList &cells, bool refused, bool unchanged = false);

} // namespace tagmoor::gui
