#pragma once
// The map window of "Show Map": the current photo's position on a large map.

#include <QWidget>

namespace tagmoor {
class AppDelegate;
}

namespace tagmoor::gui {

class MapArea;

class MapWindow : public QWidget
{
    Q_OBJECT
public:
    explicit MapWindow(AppDelegate &app, QWidget *parent = nullptr);
    void refresh();
    MapArea *map() const { return m_map; }

private:
    AppDelegate &m_app;
    MapArea *m_map;
};

} // namespace tagmoor::gui
