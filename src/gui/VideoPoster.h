#pragma once
// The still shown in a video player before playback: the file's first picture,
// fitted to the widget on black (letterboxed), or plain black without one.

#include <QImage>
#include <QWidget>

namespace tagmoor::gui {

class VideoPoster : public QWidget
{
    Q_OBJECT
public:
    explicit VideoPoster(QWidget *parent = nullptr);

    // Decodes the first picture of the video at path (empty: none).
    void showFirstPictureOf(const QString &path);
    const QImage &picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_picture;
};

} // namespace tagmoor::gui
