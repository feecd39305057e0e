#pragma once
// An artwork well: shows a picture (or a placeholder) and accepts a dropped
// picture or video file, announced with the dropped URLs it takes.

#include <QImage>
#include <QList>
#include <QUrl>
#include <QWidget>

namespace tagmoor::gui {

class PRDragImageView : public QWidget
{
    Q_OBJECT
public:
    explicit PRDragImageView(QWidget *parent = nullptr);

    void setPicture(const QImage &picture);
    // The built-in placeholder ("artworkimage", "videoartwork"): a drawn note or film frame.
    void setPlaceholder(const QString &name);
    // The picture, or the placeholder when the picture is null.
    void showArtwork(const QImage &picture, const QString &placeholder);
    QSize sizeHint() const override { return {120, 120}; }
    // The URLs of the last drop.
    const QList<QUrl> &geturlArray() const { return m_urlArray; }

signals:
    // The dropped URLs the well takes, in drop order (urlArray).
    void filesDropped(const QList<QUrl> &urls);

protected:
    void paintEvent(QPaintEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;

private:
    QImage m_picture;
    QString m_placeholder;
    bool m_hover = false;
    QList<QUrl> m_urlArray;
};

} // namespace tagmoor::gui
