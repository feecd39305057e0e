/*
 * Draws the header's sections itself and sizes them to match. The two overrides depend on each
 * other: sectionSizeFromContents has to allow for the insets paintSection uses, or a section sized
 * to its title would still elide it.
 */
#include "gui/PSHeadTableCell.h"

#include <QPainter>
#include <QPainterPath>

namespace tagmoor::gui {

namespace {
constexpr int kTitleInsets = 15;
}

PSHeadTableCell::PSHeadTableCell(QWidget *parent)
    : QHeaderView(Qt::Horizontal, parent)
{
    // A header created on its own ignores clicks unless this is set.
    setSectionsClickable(true);
    setHighlightSections(false);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setStretchLastSection(true);
    // 12 points of the desktop the design comes from: 12 pixels here.
    QFont f = font();
    f.setPixelSize(12);
    setFont(f);
}

QSize PSHeadTableCell::sectionSizeFromContents(int logicalIndex) const
{
    QSize size = QHeaderView::sectionSizeFromContents(logicalIndex);
    size.setHeight(std::max(size.height(), 24));
    // Room for the whole title as paintSection draws it (insets of 9 and 6, eliding at width - 15).
    const QString title = model() ? model()->headerData(logicalIndex, orientation()).toString() : QString();
    // A title 80 pixels wide asks for at least 97, and paintSection then elides at 97 - 15 = 82,
    // so it fits.
    size.setWidth(std::max(size.width(), fontMetrics().horizontalAdvance(title) + kTitleInsets + 2));
    return size;
}

void PSHeadTableCell::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    // The painter is shared with the other sections, so its pen, font and hints are put back at
    // the end.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillRect(rect, QColor(28, 26, 25));
    QPainterPath path;
    path.addRoundedRect(QRectF(rect).adjusted(1.5, 2.5, -1.5, -2.5), 5, 5);
    painter->fillPath(path, Qt::black);
    painter->setPen(Qt::white);
    painter->setFont(font());
    const QString title = model() ? model()->headerData(logicalIndex, orientation()).toString() : QString();
    painter->drawText(rect.adjusted(9, 0, -6, 0), Qt::AlignLeft | Qt::AlignVCenter,
                      fontMetrics().elidedText(title, Qt::ElideRight, rect.width() - kTitleInsets));
    painter->restore();
}

} // namespace tagmoor::gui
