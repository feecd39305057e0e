#include "gui/MapArea.h"

#include <QPainter>
#include <QPainterPath>

namespace tagmoor::gui {

MapArea::MapArea(QWidget *parent)
    : QWidget(parent)
{
    setMinimumHeight(100);
}

void MapArea::setPosition(double latitude, double longitude, double latitudeSpan, double longitudeSpan)
{
    m_latitude = latitude;
    m_longitude = longitude;
    m_latitudeSpan = latitudeSpan;
    m_longitudeSpan = longitudeSpan;
    setToolTip(QString::asprintf("%.6f, %.6f", latitude, longitude));
    update();
}

void MapArea::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath frame;
    frame.addRoundedRect(r, 6, 6);
    p.fillPath(frame, QColor(38, 52, 60));
    p.setClipPath(frame);
    // Grid lines every hundredth of a degree, placed by the true position.
    p.setPen(QPen(QColor(58, 76, 86), 1));
    const double step = 0.01;
    const double left = m_longitude - m_longitudeSpan / 2, top = m_latitude + m_latitudeSpan / 2;
    for (double lon = std::ceil(left / step) * step; lon < left + m_longitudeSpan; lon += step) {
        const double x = r.left() + (lon - left) / m_longitudeSpan * r.width();
        p.drawLine(QPointF(x, r.top()), QPointF(x, r.bottom()));
    }
    for (double lat = std::floor(top / step) * step; lat > top - m_latitudeSpan; lat -= step) {
        const double y = r.top() + (top - lat) / m_latitudeSpan * r.height();
        p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
    }
    // The pin.
    const QPointF c = r.center();
    QPainterPath pin;
    pin.moveTo(c);
    pin.cubicTo(c + QPointF(-9, -12), c + QPointF(-8, -24), c + QPointF(0, -24));
    pin.cubicTo(c + QPointF(8, -24), c + QPointF(9, -12), c);
    p.fillPath(pin, QColor(230, 72, 60));
    p.setBrush(Qt::white);
    p.setPen(Qt::NoPen);
    p.drawEllipse(c + QPointF(0, -16), 3, 3);
    p.setPen(QColor(220, 228, 232));
    QFont f = font();
    f.setPointSize(9);
    p.setFont(f);
    // On one line when it fits, else latitude over longitude.
    const QRectF textArea = r.adjusted(8, 0, -8, -6);
    QString position = QString::asprintf("%.5f, %.5f", m_latitude, m_longitude);
    if (p.fontMetrics().horizontalAdvance(position) > textArea.width())
        position = QString::asprintf("%.5f\n%.5f", m_latitude, m_longitude);
    p.drawText(textArea, Qt::AlignLeft | Qt::AlignBottom, position);
}

} // namespace tagmoor::gui
