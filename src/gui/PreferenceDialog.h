#pragma once
// The preference window: storage folder, date-stamp font, colour, position
// and date format, the update check and the map tiles. It shows the
// controller's preference-window state; Apply stores through the controller
// (and stays open when the controller refuses a value), Cancel stores nothing.

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tagmoor {
class AppDelegate;
}

namespace tagmoor::gui {

class PreferenceDialog : public QDialog
{
    Q_OBJECT
public:
    explicit PreferenceDialog(AppDelegate &app, QWidget *parent = nullptr);

    void done(int result) override;

private:
    void refresh();
    void chooseFont();
    void chooseColour();

    AppDelegate &m_app;
    QLabel *m_path;
    QLabel *m_font;
    QPushButton *m_colour;
    QComboBox *m_position;
    QComboBox *m_dateFormat;
    QCheckBox *m_checkAtStart;
    QLineEdit *m_updateUrl;
    QCheckBox *m_mapTiles;
    QLineEdit *m_tileUrl;
};

} // namespace tagmoor::gui
