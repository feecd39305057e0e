/*
 * Builds the button and the progress display side by side, and turns each ended run into one
 * status line. When the tools announce a run, that one signal reaches both the progress bar, which
 * tracks it, and a lambda that waits for the run's own end. At that end the summary is composed
 * from the run's outputs, notes, failure count and cancel flag, and sent out through runEnded.
 */
#include "gui/VideoToolsBar.h"

#include "app/AppDelegate.h"
#include "gui/Icons.h"
#include "gui/PRButton.h"
#include "gui/VideoProgressBar.h"
#include "videotools/VideoToolRun.h"
#include "videotools/VideoTools.h"

#include <QDir>
#include <QFileInfo>

#include <QHBoxLayout>
#include <QToolButton>

namespace tagmoor::gui {

VideoToolsBar::VideoToolsBar(AppDelegate &app, QWidget *parent)
    : QWidget(parent)
{
    // Its menu (the video tools of the command table) is popped up by the controller.
    m_button = new PRButton(app, QStringLiteral("videoBatchEditBtn"), this);
    m_button->setText(tr("Video Tools ▾"));
    m_button->setIcon(themedIcon(QStringLiteral("applications-multimedia")));
    m_button->setToolTip(tr("Convert, compress, change speed or take pictures of the selected videos"));
    m_button->setProperty("look", QStringLiteral("media"));
    m_progress = new VideoProgressBar(this);
    m_progress->setMinimumWidth(200);
    connect(&app.videoTools(), &videotools::VideoTools::runStarted, m_progress, &VideoProgressBar::track);
    connect(&app.videoTools(), &videotools::VideoTools::runStarted, this, [this](videotools::VideoToolRun *run) {
        if (run)
            connect(run, &videotools::VideoToolRun::finished, this,
                    [this, run] { emit runEnded(videoToolRunSummary(*run)); });
    });

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_button);
    row->addWidget(m_progress);
}

VideoToolsBar::~VideoToolsBar() = default;

// The sentence grows in a fixed order: outputs, notes, failures, then the cancel prefix around it
// all. A cancelled run with three outputs in /out and one failure gives "Cancelled. 3 files saved
// to /out; 1 could not be processed".
QString videoToolRunSummary(const videotools::VideoToolRun &run)
{
    const QStringList outputs = run.outputs();
    QString text;
    if (outputs.size() == 1)
        text = VideoToolsBar::tr("Saved to %1").arg(QDir::toNativeSeparators(outputs.first()));
    else if (outputs.size() > 1)
        text = VideoToolsBar::tr("%1 files saved to %2")
                   .arg(outputs.size())
                   .arg(QDir::toNativeSeparators(run.request().storageFolder));
    else
        text = VideoToolsBar::tr("No file was written");
    // Notes belong to files that were written with something left out. With a single output the
    // reason stands alone, since the path is already in the text; otherwise each reason is
    // preceded by its file name.
    const QList<writers::WriteFailure> notes = run.notes();
    if (!notes.isEmpty()) {
        QStringList parts;
        for (const writers::WriteFailure &n : notes)
            parts << (outputs.size() == 1 ? n.reason : QFileInfo(n.output).fileName() + QStringLiteral(": ") + n.reason);
        text += VideoToolsBar::tr(", written in part: %1").arg(parts.join(QStringLiteral("; ")));
    }
    if (run.failureCount() > 0)
        text += VideoToolsBar::tr("; %1 could not be processed").arg(run.failureCount());
    if (run.isCancelled())
        text = VideoToolsBar::tr("Cancelled. %1").arg(text);
    return text;
}

} // namespace tagmoor::gui
