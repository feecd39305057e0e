#include "gui/VideoPoster.h"

#include "library/VideoFrameGrabber.h"

#include <QPainter>
#include <QtConcurrent/QtConcurrentRun>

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
    // The decode under way keeps running to its end; its picture is dropped with its watcher.
    delete m_decoding;
    m_decoding = nullptr;
    m_picture = QImage();
    update();
    if (path.isEmpty())
        return;
    m_decoding = new QFutureWatcher<QImage>(this);
    QFutureWatcher<QImage> *watcher = m_decoding;
    connect(watcher, &QFutureWatcher<QImage>::finished, this, [this, watcher] {
        m_picture = watcher->result();
        m_decoding = nullptr;
        watcher->deleteLater();
        update();
    });
    watcher->setFuture(QtConcurrent::run([path] { return library::grabVideoFrame(path, kPosterSide); }));
}

bool VideoPoster::isDecoding() const
{
    return m_decoding != nullptr;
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
