// The controller's update commands: the check from the menu and at start, and
// the buttons of the update windows.
#include "app/AppDelegate.h"

#include "app/OnlineSettings.h"
#include "app/UpdateChecker.h"

namespace tagmoor {

// Has to run before either check command, as both use m_updateChecker without a null test. The
// checker is also the connection's context object, so the connection ends with it.
void AppDelegate::setUpUpdateChecker()
{
    m_updateChecker = std::make_unique<UpdateChecker>();
    QObject::connect(m_updateChecker.get(), &UpdateChecker::finished, m_updateChecker.get(),
                     [this](const UpdateOutcome &outcome) { m_updateWindow.show(outcome); });
}

void AppDelegate::CheckforUpdateAction()
{
    // One checker serves both the menu and the start check, so each path sets this flag again
    // before it begins.
    m_updateChecker->setCheckUpdate(true);
    m_updateChecker->checkServerVersion(QUrl(OnlineSettings::load(m_services.defaults).updateUrl));
}

void AppDelegate::checkForUpdatesAtStart()
{
    // Settings are loaded on each call, so a changed option or address applies to the next check.
    if (!OnlineSettings::load(m_services.defaults).checkUpdatesAtStart)
        return;
    m_updateChecker->setCheckUpdate(false);
    m_updateChecker->checkServerVersion(QUrl(OnlineSettings::load(m_services.defaults).updateUrl));
}

void AppDelegate::ClickGoDownloadAction()
{
    m_updateWindow.updateVisible = false;
    m_services.fileViewer.openUrl(onlineaddress::productPage());
}

void AppDelegate::ClickNotNowAction()
{
    m_updateWindow.updateVisible = false;
}

// One handler serves both message windows: clearing both flags saves asking which one was open.
void AppDelegate::ClickOkAction()
{
    m_updateWindow.noUpdateVisible = false;
    m_updateWindow.failureVisible = false;
}

} // namespace tagmoor
