/*
 * Draws the band that stands in for a title bar and turns mouse input on it into window moves and
 * zooming. A press first offers the move to the window system; if that is declined, the press,
 * move and release handlers carry out the drag themselves through a shared flag and offset. The
 * buttons are only created and laid out here, and their owner reaches them through the accessors.
 */
#include "gui/QMHeaderView.h"

#include "gui/PRClosedButton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

namespace tagmoor::gui {

QMHeaderView::QMHeaderView(QWidget *parent) : QWidget(parent)
{
    setFixedHeight(kHeight);
    // paintEvent fills the whole rectangle, so Qt need not erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);

    m_title = new QLabel(this);
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setStyleSheet(QStringLiteral("color: rgb(225,225,225); font-size: 12px; font-weight: 600;"));
    // The label covers the whole band, so mouse events must pass through it to reach the drag
    // handlers.
    m_title->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_minimise = new PRClosedButton(PRClosedButton::Kind::Minimise, this);
    m_zoom = new PRClosedButton(PRClosedButton::Kind::Zoom, this);
    m_close = new PRClosedButton(PRClosedButton::Kind::Close, this);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 0, 6, 0);
    layout->setSpacing(4);
    layout->addStretch(1);
    layout->addWidget(m_minimise);
    layout->addWidget(m_zoom);
    layout->addWidget(m_close);
}

void QMHeaderView::resizeEvent(QResizeEvent *event)
{
    // The title is centred on the whole band, under the buttons.
    m_title->setGeometry(rect());
    m_title->lower();
    QWidget::resizeEvent(event);
}

void QMHeaderView::setMenuBar(QWidget *menuBar)
{
    // Index 0 lies before the stretch added in the constructor, which keeps the menu left and the
    // buttons right.
    static_cast<QHBoxLayout *>(layout())->insertWidget(0, menuBar, 0, Qt::AlignVCenter);
}

void QMHeaderView::setTitle(const QString &title)
{
    m_title->setText(title);
}

void QMHeaderView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    p.setPen(QColor(45, 42, 41));
    p.drawLine(rect().bottomLeft(), rect().bottomRight());
}

void QMHeaderView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    QWidget *top = window();
    // The window system moves the window where it can; otherwise we do.
    if (top->windowHandle() && top->windowHandle()->startSystemMove())
        return;
    m_dragging = true;
    // Keeps the grip point inside the frame: a press at (500,110) on a frame at (400,100) stores
    // (100,10), and a move to (520,130) then puts the window at (420,120).
    m_dragOffset = event->globalPosition().toPoint() - top->frameGeometry().topLeft();
}

void QMHeaderView::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging)
        window()->move(event->globalPosition().toPoint() - m_dragOffset);
}

void QMHeaderView::mouseReleaseEvent(QMouseEvent *)
{
    m_dragging = false;
}

void QMHeaderView::mouseDoubleClickEvent(QMouseEvent *)
{
    QWidget *top = window();
    top->isMaximized() ? top->showNormal() : top->showMaximized();
}

} // namespace tagmoor::gui
