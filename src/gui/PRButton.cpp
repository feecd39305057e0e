/*
 * Reports presses and pointer moves to the controller's notifications and then mirrors the picture
 * the controller has recorded for this button.
 */
#include "gui/PRButton.h"

#include "app/AppDelegate.h"

#include <QStyle>

namespace tagmoor::gui {

PRButton::PRButton(AppDelegate &app, const QString &name, QWidget *parent) : QToolButton(parent), m_app(app)
{
    setObjectName(name);
    setProperty("imageButton", true);
    setCursor(Qt::PointingHandCursor);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setFocusPolicy(Qt::TabFocus);
    // Mouse down, the space key and click() all press the button.
    connect(this, &QAbstractButton::pressed, this, [this] {
        post(notification::buttonMouseDown);
        // The work is done on press, so the button is let up at once, not held down until the
        // mouse is released.
        setDown(false);
    });
}

void PRButton::post(const QString &notificationName)
{
    if (!isEnabled())
        return;
    // The command may close or rebuild the window: keep only what is needed.
    AppDelegate &app = m_app;
    app.notifications().post({notificationName, objectName(), {}});
    showPicture();
}

void PRButton::showPicture()
{
    const QString picture = m_app.windowState().buttonPictures.value(objectName());
    const bool lit = picture.contains(QLatin1String("down"));
    // A style sheet rule on a dynamic property is not evaluated again by itself, so the style is
    // reapplied, and just when the lit state flips. A button with no recorded picture yields an
    // empty name and counts as unlit.
    if (property("lit").toBool() != lit) {
        setProperty("lit", lit);
        style()->unpolish(this);
        style()->polish(this);
    }
    setProperty("picture", picture);
}

void PRButton::enterEvent(QEnterEvent *event)
{
    QToolButton::enterEvent(event);
    post(notification::buttonMouseEntered);
}

void PRButton::leaveEvent(QEvent *event)
{
    QToolButton::leaveEvent(event);
    post(notification::buttonMouseExited);
}

} // namespace tagmoor::gui
