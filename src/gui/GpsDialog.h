#pragma once
// The GPS dialog: date stamp, time stamp, altitude, longitude and latitude with
// a map; Preview puts a pin at the typed position, Save writes the GPS group
// into every selected photo (the dialog stays up when a check fails).

#include <QDialog>

class QLineEdit;

namespace tagmoor {
class AppDelegate;
}

namespace tagmoor::gui {

class MapArea;

class GpsDialog : public QDialog
{
    Q_OBJECT
public:
    explicit GpsDialog(AppDelegate &app, QWidget *parent = nullptr);
    // Shows the dialog state (texts, map) and follows its visibility.
    void refresh();
    MapArea *map() const { return m_map; }

    // Cancel.
    void reject() override;

signals:
    void commandRan();

private:
    void storeTexts();

    AppDelegate &m_app;
    QLineEdit *m_date, *m_time, *m_altitude, *m_longitude, *m_latitude;
    MapArea *m_map;
};

} // namespace tagmoor::gui
