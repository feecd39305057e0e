#pragma once
// The preference window: storage folder, date-stamp font, colour, position
// and date format. It shows the controller's preference-window state; Apply
// stores through the controller, Cancel stores nothing.

#include <QDialog>

class QComboBox;
class QLabel;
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
};

} // namespace tagmoor::gui
