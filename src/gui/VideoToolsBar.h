#pragma once
// The video tools of the media view: the "Video Tools" image button (its
// menu holds the video tool commands) and the progress bar of the runs the
// tools start.

#include <QWidget>
#include <functional>

namespace tagmoor {
class AppDelegate;
}
namespace tagmoor::videotools {
class VideoToolRun;
}

namespace tagmoor::gui {

class PRButton;
class VideoProgressBar;

// The status line of an ended run: where its files went, or why there are none.
QString videoToolRunSummary(const videotools::VideoToolRun &run);

class VideoToolsBar : public QWidget
{
    Q_OBJECT
public:
    explicit VideoToolsBar(AppDelegate &app, QWidget *parent = nullptr);
    ~VideoToolsBar() override;

    PRButton *button() const { return m_button; }
    VideoProgressBar *progress() const { return m_progress; }

signals:
    // What a finished run left behind, for the status bar.
    void runEnded(const QString &message);

private:
    PRButton *m_button;
    VideoProgressBar *m_progress;
};

} // namespace tagmoor::gui
