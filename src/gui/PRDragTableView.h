#pragma once
// The media table: rows of the media list, several selectable, accepting
// dropped files and folders (the drop validation decides) for import.

#include <QTableView>

namespace tagmoor::gui {

class PRDragTableView : public QTableView
{
    Q_OBJECT
public:
    explicit PRDragTableView(QWidget *parent = nullptr);

    // Selected rows in ascending order, and the row selected last (-1 for none).
    QList<int> selectedRows() const;
    int lastSelectedRow() const;
    // Drawn in the middle while the table has no rows.
    void setPlaceholderText(const QString &text) { m_placeholder = text; viewport()->update(); }

signals:
    // The dropped paths in drop order (already validated).
    void mediaDropped(const QStringList &paths);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_placeholder;
};

// Local paths of a drag's URLs, in order.
QStringList droppedPaths(const class QMimeData *mime);

} // namespace tagmoor::gui
