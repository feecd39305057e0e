#pragma once
// The about window: the program's name, version and purpose, and the
// licences of the bundled pictures. Closing it clears the controller's flag.

#include <QDialog>

namespace tagmoor {
class AppDelegate;
}

namespace tagmoor::gui {

class AboutDialog : public QDialog
{
    Q_OBJECT
public:
    explicit AboutDialog(AppDelegate &app, QWidget *parent = nullptr);
    void done(int result) override;

private:
    AppDelegate &m_app;
};

} // namespace tagmoor::gui
