/*
 * Shows all running video tools as one bar. Each tracked run keeps its last reported fraction in
 * m_runs, and each change of that list is followed by update(), which shows the mean or hides the
 * widget. A run leaves the list on its finished signal, so the bar vanishes with the last one.
 */
#include "gui/VideoProgressBar.h"

#include "videotools/VideoToolRun.h"

#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>

namespace tagmoor::gui {

using videotools::VideoToolRun;

VideoProgressBar::VideoProgressBar(QWidget *parent)
    : QWidget(parent)
    , m_bar(new QProgressBar(this))
    , m_cancel(new QPushButton(tr("Cancel"), this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_bar, 1);
    layout->addWidget(m_cancel);
    m_bar->setRange(0, 1000);
    m_cancel->setObjectName(QStringLiteral("mediaButton"));
    m_cancel->setToolTip(tr("Stop the running video tools"));
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        for (const auto &entry : m_runs)
            entry.first->cancel();
        m_cancel->setEnabled(false);
    });
    hide();
}

void VideoProgressBar::track(VideoToolRun *run)
{
    if (!run)
        return;
    m_runs.append({run, 0.0});
    connect(run, &VideoToolRun::progressChanged, this, [this, run](double fraction) {
        for (auto &entry : m_runs) {
            if (entry.first == run)
                entry.second = fraction;
        }
        update();
    });
    connect(run, &VideoToolRun::finished, this, [this, run] {
        m_runs.removeIf([run](const auto &entry) { return entry.first == run; });
        update();
    });
    // An earlier cancel leaves the button disabled, so a new run has to enable it again.
    m_cancel->setEnabled(true);
    update();
}

void VideoProgressBar::update()
{
    if (m_runs.isEmpty()) {
        hide();
        m_bar->reset();
        return;
    }
    double sum = 0;
    for (const auto &entry : m_runs)
        sum += entry.second;
    // Mean fraction on the 0 to 1000 scale: runs at 0.5 and 1.0 give 750. Once the finished one
    // drops out, the bar falls back to 500.
    m_bar->setValue(int(1000.0 * sum / double(m_runs.size())));
    show();
}

} // namespace tagmoor::gui
