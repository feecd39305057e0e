/*
 * Draws an artwork well and takes files dropped on it. The well holds either a picture or a
 * placeholder name, since setting one clears the other, and paintEvent picks its drawing from
 * that. A drag is filtered by acceptedDropUrls on entry and again on the drop; what passes is
 * stored and then announced through filesDropped, while the picture stays as it is until a setter
 * is called.
 */
#include "gui/PRDragImageView.h"

#include "gui/PRDragTableView.h"
#include "model/FileTypes.h"

#include <QDragEnterEvent>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>

namespace tagmoor::gui {

PRDragImageView::PRDragImageView(QWidget *parent)
    : QWidget(parent)
{
    setAcceptDrops(true);
    setMinimumSize(96, 96);
    setToolTip(tr("Drop a picture here to use it as artwork"));
}

void PRDragImageView::setPicture(const QImage &picture)
{
    m_picture = picture;
    m_placeholder.clear();
    update();
}

void PRDragImageView::setPlaceholder(const QString &name)
{
    m_picture = QImage();
    m_placeholder = name;
    update();
}

void PRDragImageView::showArtwork(const QImage &picture, const QString &placeholder)
{
    if (picture.isNull())
        setPlaceholder(placeholder);
    else
        setPicture(picture);
}

void PRDragImageView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = QRectF(rect()).adjusted(1, 1, -1, -1);
    QPainterPath path;
    path.addRoundedRect(frame, 6, 6);
    p.fillPath(path, QColor(24, 22, 21));
    p.setPen(QPen(m_hover ? QColor(90, 160, 255) : QColor(80, 76, 75), m_hover ? 2 : 1, Qt::DashLine));
    p.drawPath(path);
    if (!m_picture.isNull()) {
        const QRectF inner = frame.adjusted(6, 6, -6, -6);
        // Fits the picture inside the frame without distortion: a 120 by 120 well leaves 106 by
        // 106, so a 400 by 300 picture is drawn 106 by 79.5, centred.
        QSizeF size = m_picture.size();
        size.scale(inner.size(), Qt::KeepAspectRatio);
        const QRectF target(inner.center() - QPointF(size.width() / 2, size.height() / 2), size);
        // Scaled once, smoothly: small covers would otherwise show in blocks.
        const qreal ratio = devicePixelRatioF();
        // Scaled to device pixels, then tagged with the ratio so that it is drawn at the logical
        // size: at ratio 2 that picture becomes 212 by 159 pixels and still covers 106 by 79.5.
        QImage shown = m_picture.scaled((target.size() * ratio).toSize(), Qt::KeepAspectRatio,
                                        Qt::SmoothTransformation);
        shown.setDevicePixelRatio(ratio);
        p.drawImage(target.topLeft(), shown);
        return;
    }
    // Placeholder: a note for audio, a film frame for video.
    p.setPen(QPen(QColor(110, 106, 105), 3, Qt::SolidLine, Qt::RoundCap));
    const QPointF c = frame.center();
    // The unit for the drawings below, which grow with the shorter side: 118 / 5 = 23.6 in a 120
    // by 120 well.
    const double s = std::min(frame.width(), frame.height()) / 5;
    // Other names, an empty one included, get the note.
    if (m_placeholder == QLatin1String("videoartwork")) {
        p.drawRoundedRect(QRectF(c.x() - 1.4 * s, c.y() - s, 2.8 * s, 2 * s), 4, 4);
        QPainterPath play;
        play.moveTo(c.x() - 0.4 * s, c.y() - 0.5 * s);
        play.lineTo(c.x() + 0.6 * s, c.y());
        play.lineTo(c.x() - 0.4 * s, c.y() + 0.5 * s);
        play.closeSubpath();
        p.fillPath(play, QColor(110, 106, 105));
    } else {
        p.drawLine(QPointF(c.x() + 0.5 * s, c.y() - 1.2 * s), QPointF(c.x() + 0.5 * s, c.y() + 0.6 * s));
        p.drawLine(QPointF(c.x() + 0.5 * s, c.y() - 1.2 * s), QPointF(c.x() + 1.2 * s, c.y() - 0.8 * s));
        p.setBrush(QColor(110, 106, 105));
        p.drawEllipse(QPointF(c.x(), c.y() + 0.7 * s), 0.5 * s, 0.38 * s);
    }
    p.setPen(QColor(120, 116, 115));
    QFont f = font();
    f.setPointSize(8);
    p.setFont(f);
    p.drawText(frame.adjusted(4, 0, -4, -4), Qt::AlignHCenter | Qt::AlignBottom, tr("Drop artwork"));
}

void PRDragImageView::dragEnterEvent(QDragEnterEvent *event)
{
    if (!acceptedDropUrls(DropView::ArtworkWell, event->mimeData()).isEmpty()) {
        m_hover = true;
        update();
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void PRDragImageView::dropEvent(QDropEvent *event)
{
    // A drop is not followed by a leave event, so the highlight has to be cleared here as well as
    // in dragLeaveEvent.
    m_hover = false;
    update();
    const QList<QUrl> urls = acceptedDropUrls(DropView::ArtworkWell, event->mimeData());
    if (urls.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // Stored before the signal, so a slot that calls geturlArray() sees this drop; a refused drop
    // leaves the earlier list.
    m_urlArray = urls;
    emit filesDropped(urls);
}

} // namespace tagmoor::gui

namespace tagmoor::gui {

void PRDragImageView::dragLeaveEvent(QDragLeaveEvent *)
{
    m_hover = false;
    update();
}

} // namespace tagmoor::gui
