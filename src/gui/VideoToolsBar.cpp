#include "gui/VideoToolsBar.h"

#include "app/AppDelegate.h"
#include "gui/VideoBatchMenu.h"
#include "gui/VideoProgressBar.h"
#include "library/MediaLibrary.h"
#include "videotools/StandardVideoServices.h"
#include "videotools/VideoTools.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace tagmoor::gui {

namespace {

// The services outlive every window: runs still going when the window
// closes keep using them until they end.
videotools::StandardVideoServices &standardServices()
{
    static auto *services = new videotools::StandardVideoServices;
    return *services;
}

} // namespace

VideoToolsBar::VideoToolsBar(AppDelegate &app, std::function<QList<int>()> selectedRows, QWidget *parent)
    : QWidget(parent)
{
    videotools::VideoToolsEnvironment env;
    env.selectedItems = [&app, selectedRows] { return app.media().model().recordsAt(selectedRows()); };
    env.storageFolder = [&app] { return app.storagelocation(); };
    env.importRoot = [&app] {
        return videotools::ImportRoot{app.importState().bImportLocalFolder, app.importState().bImportLocalPath};
    };
    env.alerts = &app.services().alerts;
    env.services = standardServices().services(&app.services().fileViewer);
    m_tools = std::make_unique<videotools::VideoTools>(env);

    m_button = new QToolButton(this);
    m_button->setText(tr("Video Tools"));
    m_button->setToolTip(tr("Convert, compress, change speed or take pictures of the selected videos"));
    m_button->setObjectName(QStringLiteral("mediaButton"));
    m_button->setPopupMode(QToolButton::InstantPopup);
    m_button->setMenu(new VideoBatchMenu(*m_tools, m_button));
    m_progress = new VideoProgressBar(this);
    m_progress->setMinimumWidth(200);
    connect(m_tools.get(), &videotools::VideoTools::runStarted, m_progress, &VideoProgressBar::track);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_button);
    row->addWidget(m_progress);
}

VideoToolsBar::~VideoToolsBar() = default;

} // namespace tagmoor::gui
