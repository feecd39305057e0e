#pragma once
// The video tools of the media view: a "Video Tools" button with the batch
// menu over the selected rows, and the progress bar of the running tools.

#include <QWidget>
#include <functional>
#include <memory>

class QToolButton;

namespace tagmoor {
class AppDelegate;
}
namespace tagmoor::videotools {
class VideoTools;
}

namespace tagmoor::gui {

class VideoProgressBar;

class VideoToolsBar : public QWidget
{
    Q_OBJECT
public:
    // selectedRows: the media table's selected rows.
    VideoToolsBar(AppDelegate &app, std::function<QList<int>()> selectedRows, QWidget *parent = nullptr);
    ~VideoToolsBar() override;

    QToolButton *button() const { return m_button; }
    VideoProgressBar *progress() const { return m_progress; }
    videotools::VideoTools &tools() { return *m_tools; }

private:
    std::unique_ptr<videotools::VideoTools> m_tools;
    QToolButton *m_button;
    VideoProgressBar *m_progress;
};

} // namespace tagmoor::gui
