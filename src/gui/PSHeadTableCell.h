#pragma once
// The media table's header: each column title drawn in white, system font at
// 12 points, on a black rounded rectangle; a click sorts by that column.

#include <QHeaderView>

namespace tagmoor::gui {

class PSHeadTableCell : public QHeaderView
{
    Q_OBJECT
public:
    explicit PSHeadTableCell(QWidget *parent = nullptr);

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
    QSize sectionSizeFromContents(int logicalIndex) const override;
};

} // namespace tagmoor::gui
