#pragma once
// The photo side of the window: takes dropped photos and videos (each URL
// tested on its own; folders, audio and other files are left out) and
// announces them as "NSDragOperationImageNote" for the photo browser.

#include <QList>
#include <QUrl>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace tagmoor {
class AppDelegate;
}

namespace tagmoor::gui {

class PhotoDropArea : public QWidget
{
    Q_OBJECT
public:
    explicit PhotoDropArea(AppDelegate &app, QWidget *parent = nullptr);
    // The URLs of the last drop.
    const QList<QUrl> &geturlArray() const { return m_urlArray; }
    // The column the photo side's views go in.
    QVBoxLayout *column() const { return m_column; }
    // Says how many photos and videos the list holds.
    void refresh();

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    AppDelegate &m_app;
    QVBoxLayout *m_column;
    QLabel *m_hint;
    QList<QUrl> m_urlArray;
    bool m_hover = false;
};

} // namespace tagmoor::gui
