#pragma once
// The 25-point band at the top of the main window: filled black, with the
// window title, the preference button and the title-bar buttons. Dragging it
// moves the window; a double click zooms it.

#include <QWidget>

class QLabel;

namespace tagmoor::gui {

class PRClosedButton;

class QMHeaderView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHeight = 25;
    explicit QMHeaderView(QWidget *parent = nullptr);

    PRClosedButton *closeButton() const { return m_close; }
    PRClosedButton *minimiseButton() const { return m_minimise; }
    PRClosedButton *zoomButton() const { return m_zoom; }
    // Puts the menu bar at the band's left end.
    void setMenuBar(QWidget *menuBar);
    void setTitle(const QString &title);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    QLabel *m_title;
    PRClosedButton *m_close;
    PRClosedButton *m_minimise;
    PRClosedButton *m_zoom;
    QPoint m_dragOffset;
    bool m_dragging = false;
};

} // namespace tagmoor::gui
