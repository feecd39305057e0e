#include "gui/VideoToolsBar.h"

#include "app/AppDelegate.h"
#include "gui/VideoBatchMenu.h"
#include "gui/VideoProgressBar.h"
#include "videotools/VideoTools.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace tagmoor::gui {

VideoToolsBar::VideoToolsBar(AppDelegate &app, std::function<QList<int>()> selectedRows, QWidget *parent)
    : QWidget(parent)
{
    m_button = new QToolButton(this);
    m_button->setText(tr("Video Tools"));
    m_button->setToolTip(tr("Convert, compress, change speed or take pictures of the selected videos"));
    m_button->setObjectName(QStringLiteral("mediaButton"));
    m_button->setPopupMode(QToolButton::InstantPopup);
    m_button->setMenu(new VideoBatchMenu(
        [&app, selectedRows](videotools::VideoTool tool, const QString &title) {
            app.startVideoTool(tool, selectedRows(), title);
        },
        m_button));
    m_progress = new VideoProgressBar(this);
    m_progress->setMinimumWidth(200);
    connect(&app.videoTools(), &videotools::VideoTools::runStarted, m_progress, &VideoProgressBar::track);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_button);
    row->addWidget(m_progress);
}

VideoToolsBar::~VideoToolsBar() = default;

} // namespace tagmoor::gui
