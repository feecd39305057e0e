/*
 * Accepts dragged files over the photo side and passes them on as a notification instead of adding
 * them to the list itself. The three drag handlers and the drop share one filter,
 * acceptedDropUrls(), and a hover flag they set or clear drives the dashed frame in paintEvent().
 * The hint label depends on the app's item list, so refresh() must be called when that list
 * changes.
 */
#include "gui/PhotoDropArea.h"

#include "app/AppDelegate.h"
#include "app/CountText.h"
#include "gui/PRDragTableView.h"

#include <QDragEnterEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace tagmoor::gui {

PhotoDropArea::PhotoDropArea(AppDelegate &app, QWidget *parent) : QWidget(parent), m_app(app)
{
    setObjectName(QStringLiteral("photoPane"));
    setAcceptDrops(true);
    m_column = new QVBoxLayout(this);
    m_hint = new QLabel(this);
    m_hint->setObjectName(QStringLiteral("hint"));
    m_hint->setAlignment(Qt::AlignCenter);
    m_hint->setWordWrap(true);
    m_column->addWidget(m_hint);
    refresh();
}

void PhotoDropArea::refresh()
{
    // Null entries and types other than Image and Movie are not counted, so a list holding one
    // audio file still shows the drop hint.
    int photos = 0;
    for (const ItemPtr &record : m_app.localPhotoItemArray())
        if (record && (record->fileType() == QLatin1String("Image") || record->fileType() == QLatin1String("Movie")))
            ++photos;
    m_hint->setVisible(photos == 0);
    m_hint->setText(photos == 0 ? tr("Drop photos or videos here")
                                : tr("%1 added.\nDrop more here.").arg(countText(photos, tr("photo or video"), tr("photos and videos"))));
}

void PhotoDropArea::dragEnterEvent(QDragEnterEvent *event)
{
    // One acceptable URL is enough to take the drag; the unsuitable ones are filtered out again at
    // the drop.
    if (acceptedDropUrls(DropView::PhotoBrowser, event->mimeData()).isEmpty()) {
        event->ignore();
        return;
    }
    m_hover = true;
    update();
    event->acceptProposedAction();
}

void PhotoDropArea::dragMoveEvent(QDragMoveEvent *event)
{
    if (acceptedDropUrls(DropView::PhotoBrowser, event->mimeData()).isEmpty())
        event->ignore();
    else
        event->acceptProposedAction();
}

void PhotoDropArea::dragLeaveEvent(QDragLeaveEvent *)
{
    m_hover = false;
    update();
}

void PhotoDropArea::dropEvent(QDropEvent *event)
{
    // Qt sends no leave event after a drop, so the frame has to be cleared here as well.
    m_hover = false;
    update();
    const QList<QUrl> urls = acceptedDropUrls(DropView::PhotoBrowser, event->mimeData());
    if (urls.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // The URLs are stored before the post so that a receiver calling geturlArray() sees this drop
    // and not the last one. The refresh follows the post so that entries added during it are
    // counted.
    m_urlArray = urls;
    m_app.notifications().post({notification::dragImage, QStringLiteral("photoBrowser"), urls});
    refresh();
}

void PhotoDropArea::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(63, 58, 57));
    if (m_hover) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(90, 150, 230), 2, Qt::DashLine));
        // The 6-pixel inset keeps the whole 2-pixel pen inside the widget, where it is not
        // clipped.
        p.drawRoundedRect(QRectF(rect()).adjusted(6, 6, -6, -6), 8, 8);
    }
}

} // namespace tagmoor::gui
