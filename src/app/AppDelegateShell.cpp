// The window shell's commands: running the command table, the image button
// dispatcher and hover pictures, the photo browser drop, about, guide, support
// and the camera progress indicator.
#include "app/AppDelegate.h"

#include "app/ButtonTable.h"
#include "app/DropFilter.h"
#include "app/OnlineSettings.h"
#include "platform/Log.h"

#include <QCoreApplication>

namespace tagmoor {

namespace {

// The context "AppDelegate" is part of the translation lookup key. With no matching entry, Qt
// returns the English source text.
QString tr(const char *text)
{
    return QCoreApplication::translate("AppDelegate", text);
}

// Gives the status text for a command whose precondition is not met. Nothing breaks out of the
// switch and yields an empty string, since such a command has no requirement to name.
QString needsMessage(CommandNeeds needs)
{
    switch (needs) {
    case CommandNeeds::MediaSelection: return tr("Select one or more rows first");
    case CommandNeeds::MediaRows: return tr("The list is empty: import files first");
    case CommandNeeds::PhotoSelection: return tr("Select one or more photos first");
    case CommandNeeds::OpenDevice: return tr("Open a device first");
    case CommandNeeds::Nothing: break;
    }
    return {};
}

} // namespace

// Picks one of three outcomes: an unknown id or an entry without a run function fails, unmet needs
// give a skipped result, and otherwise the command runs. All three pass through reportStatus, so
// the status handler also hears of commands that did not start.
CommandResult AppDelegate::runCommand(const QString &id, const CommandContext &context)
{
    CommandResult result;
    // Stored before the lookup, so lastCommand also holds ids that turn out to be unknown or
    // skipped.
    m_window.lastCommand = id;
    const Command *command = findCommand(id);
    if (!command || !command->run) {
        qCWarning(lcApp) << "no command" << id;
        result = CommandResult::failed(tr("This command is not available"));
    } else if (!commandEnabled(*command, context)) {
        result = CommandResult::skipped(needsMessage(command->needs));
    } else {
        // A command can log a failure alert without returning it. If the count goes from 2 to 3
        // during the run, that alert replaces the command's own result, even a successful one.
        // Alerts logged after run has returned are not counted here.
        const int failuresBefore = m_alertLog.failureCount();
        result = command->run(*this, context);
        if (m_alertLog.failureCount() > failuresBefore) {
            const AlertRequest &alert = m_alertLog.lastFailure();
            QString reason = alert.title;
            if (!alert.informativeText.isEmpty())
                reason += QStringLiteral(": ") + alert.informativeText;
            result = CommandResult::failed(reason);
        }
    }
    reportStatus(result);
    return result;
}

// An empty function is allowed and switches the reports off, because reportStatus tests the
// handler before calling it.
void AppDelegate::setStatusHandler(std::function<void(const CommandResult &)> handler)
{
    m_statusHandler = std::move(handler);
}

void AppDelegate::reportStatus(const CommandResult &result)
{
    if (m_statusHandler)
        m_statusHandler(result);
}

void AppDelegate::setCommandContextProvider(std::function<CommandContext()> provider)
{
    m_contextProvider = std::move(provider);
}

// The provider's answer is used as it is when one is set. The fallback fills in just the media row
// count, so the other context fields keep their defaults, and the count is 0 while there is no
// media controller.
CommandContext AppDelegate::commandContext() const
{
    if (m_contextProvider)
        return m_contextProvider();
    CommandContext context;
    context.mediaRowCount = m_media ? m_media->model().rowCount() : 0;
    return context;
}

void AppDelegate::setMenuPopUpHandler(std::function<void(const MenuPopUp &)> handler)
{
    m_menuPopUp = std::move(handler);
}

// Works through one table row in a fixed order: pictures for the press, the command, pictures for
// afterwards, device buttons, then the menu. For starteditBtn that means editdown.png,
// StartEditViewAction, then editnom.png. A sender without a row is ignored.
void AppDelegate::MybuttonMouseDownHandle(const Notification &notification)
{
    const ButtonAction *action = findButtonAction(notification.sender);
    if (!action)
        return;
    for (const PictureChange &change : action->during)
        m_window.buttonPictures[change.button] = change.picture;
    if (!action->command.isEmpty()) {
        // Checked here first so that a table id without a command leaves just a log line;
        // runCommand would also report a failure to the status handler.
        if (findCommand(action->command))
            runCommand(action->command, commandContext());
        else
            qCWarning(lcApp) << "button" << action->button << "has no command" << action->command << "yet";
    }
    for (const PictureChange &change : action->after)
        m_window.buttonPictures[change.button] = change.picture;
    if (action->enablesDeviceButtons) {
        // Also when the device did not open (the buttons then act on nothing).
        m_window.deletePhotoEnabled = true;
        m_window.downloadPhotoEnabled = true;
        m_window.viewExifEnabled = true;
        m_window.removeExifEnabled = true;
    }
    if (!action->menu.isEmpty()) {
        // The request is recorded even when no handler is set, so the window state still shows
        // which menu was asked for.
        m_window.lastMenuPopUp = {action->menu, action->button, action->menuWindow, action->menuDrop};
        if (m_menuPopUp)
            m_menuPopUp(m_window.lastMenuPopUp);
    }
}

// Looks the sender up in the hover table; a button without an entry there keeps its current
// picture.
void AppDelegate::PRbuttonMouseEnteredHandle(const Notification &notification)
{
    if (const HoverPictures *hover = findHoverPictures(notification.sender))
        m_window.buttonPictures[hover->button] = hover->entered;
}

void AppDelegate::PRbuttonMouseExitedHandle(const Notification &notification)
{
    if (const HoverPictures *hover = findHoverPictures(notification.sender))
        m_window.buttonPictures[hover->button] = hover->exited;
}

void AppDelegate::PRDragOperationImageNoteHandle(const Notification &notification)
{
    // Dropped paths the browser cannot show (folders, audio, other files) are left out.
    const QStringList paths = acceptedDropPaths(DropView::PhotoBrowser, localPaths(notification.urls));
    // Leaving before any state is touched means a drop with nothing usable keeps the current mode,
    // photos and selection.
    if (paths.isEmpty())
        return;
    m_import.blocalMode = true;
    photoBrowserDrop(paths);
    // The selection returns to index 0 before the reload handler runs, so the handler already
    // finds the new mode and selection in place.
    m_window.photoBrowserSelection = 0;
    if (m_photoBrowserReload)
        m_photoBrowserReload();
}

void AppDelegate::setPhotoBrowserReloadHandler(std::function<void()> handler)
{
    m_photoBrowserReload = std::move(handler);
}

void AppDelegate::ClickAbout()
{
    if (!m_window.aboutVisible)
        m_window.aboutVisible = true;
}

void AppDelegate::CLICkProductGuide()
{
    m_services.fileViewer.openUrl(onlineaddress::guide());
}

void AppDelegate::CLICkSupport()
{
    m_services.fileViewer.openUrl(onlineaddress::support());
}

// The state is a flag and not a count: after two starts, a single endProgress hides the indicator.
// The flag is set before the handler is called, so the handler can read it.
void AppDelegate::startProgreess()
{
    m_window.cameraProgressVisible = true;
    if (m_cameraProgress)
        m_cameraProgress(true);
}

void AppDelegate::endProgress()
{
    m_window.cameraProgressVisible = false;
    if (m_cameraProgress)
        m_cameraProgress(false);
}

void AppDelegate::setCameraProgressHandler(std::function<void(bool visible)> handler)
{
    m_cameraProgress = std::move(handler);
}

} // namespace tagmoor
