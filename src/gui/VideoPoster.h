#pragma once
// The still shown in a video player before playback: the file's first picture,
// fitted to the widget on black (letterboxed), or plain black without one.

#include <QFutureWatcher>
#include <QImage>
#include <QWidget>

namespace tagmoor::gui {

class VideoPoster : public QWidget
{
    Q_OBJECT
public:
    explicit VideoPoster(QWidget *parent = nullptr);

    // Shows black, then the first picture of the video at path once decoded
    // off the GUI thread (empty path: black). A later call supersedes it.
    void showFirstPictureOf(const QString &path);
    const QImage &picture() const { return m_picture; }
    // True while a picture is being decoded.
    bool isDecoding() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_picture;
    QFutureWatcher<QImage> *m_decoding = nullptr;
};

} // namespace tagmoor::gui
