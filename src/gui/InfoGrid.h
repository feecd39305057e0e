#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

class QLabel;

namespace tagmoor::gui {

// Read-only pane lines as a grid: each line's label in one column, its value beside it.
// Lines that carry their own label ("Duration: 3s", "Record Date:    ...") show it once.
class InfoGrid : public QWidget
{
    Q_OBJECT
public:
    InfoGrid(QStringList labels, QWidget *parent = nullptr);
    // Shows lines[i] on row i; the tooltip keeps the whole line.
    void setLines(const QStringList &lines);
    // Row whose value is a path: it wraps after its separators.
    void setPathRow(int row);
    // The value of a line without its own label and the blanks around it.
    static QString lineValue(const QString &line, const QString &label);

private:
    QStringList m_labels;
    QList<QLabel *> m_values;
    int m_pathRow = -1;
};

} // namespace tagmoor::gui
