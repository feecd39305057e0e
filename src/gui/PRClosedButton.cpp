/*
 * Paints a title-bar button from scratch, choosing the disc's colour from the kind, the hover flag
 * and the pressed state, then drawing the glyph on top.
 */
#include "gui/PRClosedButton.h"

#include <QPainter>
#include <QPainterPath>

namespace tagmoor::gui {

PRClosedButton::PRClosedButton(Kind kind, QWidget *parent) : QAbstractButton(parent), m_kind(kind)
{
    setCursor(Qt::ArrowCursor);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(sizeHint());
    switch (kind) {
    case Kind::Close: setToolTip(tr("Quit")); break;
    case Kind::Minimise: setToolTip(tr("Minimise")); break;
    case Kind::Zoom: setToolTip(tr("Zoom")); break;
    }
}

void PRClosedButton::enterEvent(QEnterEvent *event)
{
    // paintEvent reads this flag, so a change of it has to be followed by update().
    m_hover = true;
    update();
    QAbstractButton::enterEvent(event);
}

void PRClosedButton::leaveEvent(QEvent *event)
{
    m_hover = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void PRClosedButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(2.5, 2.5, -2.5, -2.5);
    QColor fill(70, 66, 65);
    // Pressed wins over hover. An idle close button fails this test and the next one too, so it
    // keeps the same grey as the others.
    if (m_kind == Kind::Close && (m_hover || isDown()))
        fill = isDown() ? QColor(170, 40, 35) : QColor(215, 70, 60);
    else if (m_hover || isDown())
        fill = isDown() ? QColor(60, 60, 60) : QColor(105, 100, 98);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawEllipse(r);

    p.setPen(QPen(QColor(235, 235, 235), 1.3, Qt::SolidLine, Qt::RoundCap));
    const QPointF c = r.center();
    // At the fixed size of 19 the disc is 14 wide, so d is 3.08 and the glyph spans about 6 pixels
    // around the centre.
    const qreal d = r.width() * 0.22;
    switch (m_kind) {
    case Kind::Close:
        p.drawLine(c + QPointF(-d, -d), c + QPointF(d, d));
        p.drawLine(c + QPointF(-d, d), c + QPointF(d, -d));
        break;
    case Kind::Minimise:
        p.drawLine(c + QPointF(-d, 0), c + QPointF(d, 0));
        break;
    case Kind::Zoom:
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(c - QPointF(d, d), c + QPointF(d, d)));
        break;
    }
}

} // namespace tagmoor::gui
