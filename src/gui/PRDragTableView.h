#pragma once
// The media table: rows of the media list, several selectable, accepting
// dropped files and folders (the drop validation decides) for import.

#include "app/DropFilter.h"

#include <QTableView>
#include <QUrl>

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
    // The dropped URLs the table takes, in drop order (urlArray).
    void mediaDropped(const QList<QUrl> &urls);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

public:
    // The URLs of the last drop.
    const QList<QUrl> &geturlArray() const { return m_urlArray; }

private:
    QString m_placeholder;
    QList<QUrl> m_urlArray;
};

// The URLs of a drag that view takes, each tested on its own, in order.
QList<QUrl> acceptedDropUrls(DropView view, const class QMimeData *mime);

} // namespace tagmoor::gui
