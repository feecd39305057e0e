#pragma once
// An image button that does not run a command itself: it announces mouse
// down, enter and leave to the controller under its object name, which picks
// the command, the menu and the pictures (the button table). The picture the
// controller chose shows as the button's look: a "down" picture lights it.

#include <QToolButton>

namespace tagmoor {
class AppDelegate;
}

namespace tagmoor::gui {

class PRButton : public QToolButton
{
    Q_OBJECT
public:
    // name: the button's name in the button table ("SaveMediaChangesBtn").
    PRButton(AppDelegate &app, const QString &name, QWidget *parent = nullptr);
    // Takes the picture the controller holds for this button.
    void showPicture();

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void post(const QString &notificationName);

    AppDelegate &m_app;
};

} // namespace tagmoor::gui
