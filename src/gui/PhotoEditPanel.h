#pragma once
// The photo edit panel: the fourteen edit fields of the current photo. It slides
// in from the right edge of the window to a left edge at 500 pixels over 0.2 s.
// Typing stores the texts in the pane state; beginning to edit a title or artist
// sets the basic change flag; Apply writes the edited fields into copies.

#include <QWidget>

#include <array>

class QLineEdit;
class QPropertyAnimation;

namespace tagmoor {
class AppDelegate;
}

namespace tagmoor::gui {

class PhotoEditPanel : public QWidget
{
    Q_OBJECT
public:
    explicit PhotoEditPanel(AppDelegate &app, QWidget *parent);
    // Shows the pane state's texts.
    void refresh();
    // Slides in (or out) to match the pane state.
    void follow();

signals:
    void commandRan();
    void gpsDialogRequested(bool add);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRect shownGeometry() const;
    AppDelegate &m_app;
    std::array<QLineEdit *, 20> m_edits{};
    QPropertyAnimation *m_slide;
    bool m_open = false;
};

} // namespace tagmoor::gui
