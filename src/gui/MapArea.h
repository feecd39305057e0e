#pragma once
// The video pane's map area: a position with one pin, shown only for videos
// with a longitude. Draws a simple grid around the pin with the coordinates
// (the real map widget replaces it).

#include <QWidget>

namespace tagmoor::gui {

class MapArea : public QWidget
{
    Q_OBJECT
public:
    explicit MapArea(QWidget *parent = nullptr);
    // Centre, span and the one pin.
    void setPosition(double latitude, double longitude, double latitudeSpan, double longitudeSpan);
    QSize sizeHint() const override { return {240, 120}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_latitude = 0, m_longitude = 0, m_latitudeSpan = 0.1255, m_longitudeSpan = 0.234;
};

} // namespace tagmoor::gui
