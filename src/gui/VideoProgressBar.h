#pragma once
// A progress bar with a cancel button for the running video tool runs; hidden
// while none runs.

#include <QWidget>

class QProgressBar;
class QPushButton;

namespace tagmoor::videotools {
class VideoToolRun;
}

namespace tagmoor::gui {

class VideoProgressBar : public QWidget
{
    Q_OBJECT
public:
    explicit VideoProgressBar(QWidget *parent = nullptr);

    // Shows run's progress until it finishes; Cancel cancels every tracked run.
    // Call on the main thread right after the run started.
    void track(videotools::VideoToolRun *run);
    int trackedCount() const { return int(m_runs.size()); }
    QProgressBar *bar() const { return m_bar; }
    QPushButton *cancelButton() const { return m_cancel; }

private:
    void update();

    QProgressBar *m_bar;
    QPushButton *m_cancel;
    // Runs stay alive until their finished signal has been handled here.
    QList<QPair<videotools::VideoToolRun *, double>> m_runs;
};

} // namespace tagmoor::gui
