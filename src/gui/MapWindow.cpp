/*
 * Copies the photo pane's map state into one large MapArea each time refresh() is called. The
 * window keeps no position or pins itself, so a change in that state reaches the map at the next
 * refresh().
 */
#include "gui/MapWindow.h"

#include "app/AppDelegate.h"
#include "gui/MapArea.h"

#include <QVBoxLayout>

namespace tagmoor::gui {

MapWindow::MapWindow(AppDelegate &app, QWidget *parent) : QWidget(parent, Qt::Window), m_app(app)
{
    setWindowTitle(tr("Map"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_map = new MapArea(this);
    column->addWidget(m_map);
    resize(720, 480);
}

void MapWindow::refresh()
{
    const photos::MapState &state = m_app.photoPane().mapWindow;
    if (!m_app.photoPane().mapWindowVisible)
        return;
    std::vector<MapArea::Pin> pins;
    for (const photos::MapPin &pin : state.pins)
        pins.push_back({pin.latitude, pin.longitude});
    m_map->setRegion(state.latitude, state.longitude, state.latitudeSpan, state.longitudeSpan, pins);
    // An open window skips show(); raise() runs either way and brings it to the front.
    if (!isVisible())
        show();
    raise();
}

} // namespace tagmoor::gui
