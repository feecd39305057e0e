#pragma once
// A small map: 256-pixel z/x/y tiles (TileSource) around a centre, the zoom
// chosen so that the longitude span fills the width, pins on top, the
// attribution in a corner. Dragging pans, the wheel zooms. Where no tile is at
// hand it draws a grid with the coordinates instead.

#include <QColor>
#include <QPointF>
#include <QWidget>

#include <vector>

namespace tagmoor::gui {

class MapArea : public QWidget
{
    Q_OBJECT
public:
    struct Pin {
        double latitude = 0, longitude = 0;
    };

    explicit MapArea(QWidget *parent = nullptr);
    // Centre, span and the one pin.
    void setPosition(double latitude, double longitude, double latitudeSpan, double longitudeSpan);
    // Centre and span with these pins (earlier ones gone).
    void setRegion(double latitude, double longitude, double latitudeSpan, double longitudeSpan,
                   const std::vector<Pin> &pins);
    QSize sizeHint() const override { return {240, 120}; }

    int zoom() const { return m_zoom; }
    double centreLatitude() const { return m_latitude; }
    double centreLongitude() const { return m_longitude; }
    // Where a position lies in the widget.
    QPointF pointOf(double latitude, double longitude) const;
    // The pin colour (tests look for it).
    static QColor pinColour() { return {230, 72, 60}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void chooseZoom();
    bool drawTiles(class QPainter &p);
    void drawGrid(class QPainter &p, const QRectF &r);
    // World pixel of a position at the current zoom.
    QPointF worldPixel(double latitude, double longitude) const;
    void centreOnWorldPixel(QPointF pixel);

    double m_latitude = 0, m_longitude = 0, m_latitudeSpan = 0.1255, m_longitudeSpan = 0.234;
    int m_zoom = 10;
    bool m_zoomChosen = false; // the user zoomed: keep it
    std::vector<Pin> m_pins;
    QPointF m_dragFrom;
};

} // namespace tagmoor::gui
