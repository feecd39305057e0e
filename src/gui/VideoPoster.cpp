#include "gui/VideoPoster.h"

#include "library/VideoFrameGrabber.h"

#include <QPainter>

namespace tagmoor::gui {

namespace {
// Sharp on a large pane, small enough to decode as the selection moves.
constexpr int kPosterSide = 960;
} // namespace

VideoPoster::VideoPoster(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void VideoPoster::showFirstPictureOf(const QString &path)
{
    m_picture = path.isEmpty() ? QImage() : library::grabVideoFrame(path, kPosterSide);
    update();
}

void VideoPoster::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (m_picture.isNull())
        return;
    const QSize fitted = m_picture.size().scaled(size(), Qt::KeepAspectRatio);
    QRect target(QPoint(0, 0), fitted);
    target.moveCenter(rect().center());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, m_picture);
}

} // namespace tagmoor::gui
