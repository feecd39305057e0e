#pragma once
// The video tools of the media view: a "Video Tools" button whose batch menu
// sends the controller's video-tool commands over the selected rows, and the
// progress bar of the runs the tools start.

#include <QWidget>
#include <functional>

class QToolButton;

namespace tagmoor {
class AppDelegate;
}
namespace tagmoor::videotools {
class VideoToolRun;
}

namespace tagmoor::gui {

class VideoProgressBar;

// The status line of an ended run: where its files went, or why there are none.
QString videoToolRunSummary(const videotools::VideoToolRun &run);

class VideoToolsBar : public QWidget
{
    Q_OBJECT
public:
    // selectedRows: the media table's selected rows.
    VideoToolsBar(AppDelegate &app, std::function<QList<int>()> selectedRows, QWidget *parent = nullptr);
    ~VideoToolsBar() override;

    QToolButton *button() const { return m_button; }
    VideoProgressBar *progress() const { return m_progress; }

signals:
    // What a finished run left behind, for the status bar.
    void runEnded(const QString &message);

private:
    QToolButton *m_button;
    VideoProgressBar *m_progress;
};

} // namespace tagmoor::gui
