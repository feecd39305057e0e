/*
 * Draws a map from square tiles with pins on it and lets the user drag and zoom. The view is held
 * as a centre in degrees and a zoom level; worldPixel() projects degrees to pixels of the whole
 * world map in Web Mercator, and centreOnWorldPixel() goes back. Painting, pin placement and
 * dragging all go through that projection, so they agree on positions. Missing tiles leave a plain
 * grid visible and are painted when the tile source reports their arrival.
 */
#include "gui/MapArea.h"

#include "gui/TileSource.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

#include <cmath>

namespace tagmoor::gui {

namespace {

// Edge of a tile in pixels. The world is this times two to the power of the zoom wide, so 512
// pixels at zoom 1.
constexpr double kTile = 256.0;
constexpr int kMinZoom = 1, kMaxZoom = 19;

// The tip marks the exact position; the body rises 24 pixels above it.
void drawPin(QPainter &p, QPointF tip)
{
    QPainterPath pin;
    pin.moveTo(tip);
    pin.cubicTo(tip + QPointF(-9, -12), tip + QPointF(-8, -24), tip + QPointF(0, -24));
    pin.cubicTo(tip + QPointF(8, -24), tip + QPointF(9, -12), tip);
    p.fillPath(pin, MapArea::pinColour());
    p.setBrush(Qt::white);
    p.setPen(Qt::NoPen);
    p.drawEllipse(tip + QPointF(0, -16), 3, 3);
}

} // namespace

MapArea::MapArea(QWidget *parent)
    : QWidget(parent)
{
    setMinimumHeight(100);
    setCursor(Qt::OpenHandCursor);
    // A tile that is not there yet comes back as a null image, so the widget has to repaint when
    // one arrives.
    connect(&TileSource::shared(), &TileSource::tileArrived, this, qOverload<>(&QWidget::update));
}

void MapArea::setPosition(double latitude, double longitude, double latitudeSpan, double longitudeSpan)
{
    setRegion(latitude, longitude, latitudeSpan, longitudeSpan, {{latitude, longitude}});
}

void MapArea::setRegion(double latitude, double longitude, double latitudeSpan, double longitudeSpan,
                        const std::vector<Pin> &pins)
{
    // The centre stays inside the latitudes the projection can show, while the pins and the
    // tooltip keep the values given.
    m_latitude = std::clamp(latitude, -85.0, 85.0);
    m_longitude = longitude;
    m_latitudeSpan = latitudeSpan;
    m_longitudeSpan = longitudeSpan;
    m_pins = pins;
    // A new region drops the zoom the user chose with the wheel.
    m_zoomChosen = false;
    chooseZoom();
    setToolTip(QString::asprintf("%.6f, %.6f", latitude, longitude));
    update();
}

void MapArea::chooseZoom()
{
    if (m_zoomChosen || m_longitudeSpan <= 0)
        return;
    // The zoom at which the span covers the widget's width.
    const double z = std::log2(360.0 * std::max(width(), 1) / (kTile * m_longitudeSpan));
    // Rounding down keeps the whole span in view. A width of 360 and a span of 0.02 degrees give
    // 14.63, so zoom 14, where the span takes about 233 pixels. The latitude span plays no part.
    m_zoom = std::clamp(int(std::floor(z)), kMinZoom, kMaxZoom);
}

QPointF MapArea::worldPixel(double latitude, double longitude) const
{
    const double size = kTile * std::pow(2.0, m_zoom);
    // The projection runs to infinity at the poles. This limit makes the world map square, with y
    // = 0 at its northern edge.
    const double lat = std::clamp(latitude, -85.05112878, 85.05112878) * M_PI / 180.0;
    const double x = (longitude + 180.0) / 360.0 * size;
    const double y = (1.0 - std::log(std::tan(lat) + 1.0 / std::cos(lat)) / M_PI) / 2.0 * size;
    return {x, y};
}

void MapArea::centreOnWorldPixel(QPointF pixel)
{
    const double size = kTile * std::pow(2.0, m_zoom);
    m_longitude = pixel.x() / size * 360.0 - 180.0;
    // Inverse of the formula in worldPixel(): half the map's height gives n = 0 and latitude 0.
    // The clamp stops a drag at the northern and southern edges.
    const double n = M_PI - 2.0 * M_PI * std::clamp(pixel.y(), 0.0, size) / size;
    m_latitude = 180.0 / M_PI * std::atan(std::sinh(n));
}

QPointF MapArea::pointOf(double latitude, double longitude) const
{
    return worldPixel(latitude, longitude) - worldPixel(m_latitude, m_longitude) + QRectF(rect()).center();
}

bool MapArea::drawTiles(QPainter &p)
{
    TileSource &source = TileSource::shared();
    const QPointF centre = worldPixel(m_latitude, m_longitude);
    const QPointF origin = centre - QRectF(rect()).center(); // world pixel of the widget's top left
    const int tiles = 1 << m_zoom;
    // floor() is needed because the origin can be negative: -10 / 256 must give column -1, where a
    // plain cast would give 0 and leave a gap.
    const int firstX = int(std::floor(origin.x() / kTile)), lastX = int(std::floor((origin.x() + width()) / kTile));
    const int firstY = int(std::floor(origin.y() / kTile)), lastY = int(std::floor((origin.y() + height()) / kTile));
    int drawn = 0, wanted = 0;
    for (int ty = firstY; ty <= lastY; ++ty) {
        // There is nothing beyond the poles, so such rows do not count as wanted tiles.
        if (ty < 0 || ty >= tiles)
            continue;
        for (int tx = firstX; tx <= lastX; ++tx) {
            ++wanted;
            // Columns repeat around the globe. The remainder of a negative number is negative in
            // C++, hence the second step: with 4 tiles, column -1 becomes 3. Drawing below still
            // uses the unwrapped column for the place on screen.
            const int wrapped = ((tx % tiles) + tiles) % tiles;
            const QImage image = source.tile({m_zoom, wrapped, ty});
            if (image.isNull())
                continue;
            p.drawImage(QRectF(tx * kTile - origin.x(), ty * kTile - origin.y(), kTile, kTile), image);
            ++drawn;
        }
    }
    return wanted > 0 && drawn == wanted;
}

void MapArea::drawGrid(QPainter &p, const QRectF &r)
{
    p.fillRect(r, QColor(38, 52, 60));
    // Grid lines every hundredth of a degree, placed by the true position.
    p.setPen(QPen(QColor(58, 76, 86), 1));
    const double step = 0.01;
    const double left = m_longitude - m_longitudeSpan / 2, top = m_latitude + m_latitudeSpan / 2;
    // Starts at the first multiple of the step inside the view: a centre of 10.0 and a span of
    // 0.03 put the left edge at 9.985 and the first line at 9.99.
    for (double lon = std::ceil(left / step) * step; lon < left + m_longitudeSpan; lon += step) {
        const double x = r.left() + (lon - left) / m_longitudeSpan * r.width();
        p.drawLine(QPointF(x, r.top()), QPointF(x, r.bottom()));
    }
    for (double lat = std::floor(top / step) * step; lat > top - m_latitudeSpan; lat -= step) {
        const double y = r.top() + (top - lat) / m_latitudeSpan * r.height();
        p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
    }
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
    // The grid first: where a tile is missing, the pin still has a ground.
    drawGrid(p, r);
    const bool mapped = drawTiles(p);
    for (const Pin &pin : m_pins)
        drawPin(p, pointOf(pin.latitude, pin.longitude));

    QFont f = font();
    f.setPointSize(8);
    p.setFont(f);
    // The credit also appears while the source is online but tiles are still missing.
    if (mapped || TileSource::shared().online()) {
        const QString attribution = QStringLiteral("© OpenStreetMap contributors");
        const QRectF box = QRectF(p.fontMetrics().boundingRect(attribution)).adjusted(-4, -1, 4, 1);
        const QRectF placed(r.right() - box.width(), r.bottom() - box.height(), box.width(), box.height());
        p.fillRect(placed, QColor(255, 255, 255, 190));
        p.setPen(QColor(40, 40, 40));
        p.drawText(placed, Qt::AlignCenter, attribution);
    }
    // The centre's coordinates stand in until each tile in view has been drawn.
    if (!mapped) {
        p.setPen(QColor(220, 228, 232));
        f.setPointSize(9);
        p.setFont(f);
        // On one line when it fits, else latitude over longitude.
        const QRectF textArea = r.adjusted(8, 0, -8, -6);
        QString position = QString::asprintf("%.5f, %.5f", m_latitude, m_longitude);
        if (p.fontMetrics().horizontalAdvance(position) > textArea.width() / 2)
            position = QString::asprintf("%.5f\n%.5f", m_latitude, m_longitude);
        p.drawText(textArea, Qt::AlignLeft | Qt::AlignBottom, position);
    }
}

void MapArea::resizeEvent(QResizeEvent *event)
{
    // A changed width can call for another zoom, but a level set with the wheel is kept.
    chooseZoom();
    QWidget::resizeEvent(event);
}

void MapArea::mousePressEvent(QMouseEvent *event)
{
    m_dragFrom = event->position();
    setCursor(Qt::ClosedHandCursor);
}

void MapArea::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    const QPointF moved = event->position() - m_dragFrom;
    m_dragFrom = event->position();
    // The movement is subtracted because the centre moves against the pointer: dragging 10 pixels
    // right shifts it 10 pixels west. Each event counts from the previous one, as m_dragFrom moves
    // along.
    centreOnWorldPixel(worldPixel(m_latitude, m_longitude) - moved);
    update();
}

void MapArea::wheelEvent(QWheelEvent *event)
{
    // One event changes the zoom by one level however large its angle, and purely horizontal
    // scrolling changes nothing. The centre stays in place.
    const int step = event->angleDelta().y() > 0 ? 1 : event->angleDelta().y() < 0 ? -1 : 0;
    if (!step)
        return;
    m_zoom = std::clamp(m_zoom + step, kMinZoom, kMaxZoom);
    m_zoomChosen = true;
    update();
}

} // namespace tagmoor::gui
