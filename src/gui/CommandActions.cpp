/*
 * Turns the command table into actions that menus share, so enabling or disabling an action shows
 * wherever it appears. A triggered action goes through trigger(), which runs the controller's
 * command and then the window's handler for that id, if one is set. The context is fetched anew
 * for each run and each update, so it reflects the window at that moment.
 */
#include "gui/CommandActions.h"

#include "app/AppDelegate.h"
#include "gui/Icons.h"
#include "gui/WindowStyle.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

namespace tagmoor::gui {

namespace {
// Property that holds the command's id on each action, read back by commandOf().
const char *const kCommandProperty = "tagmoorCommand";
}

CommandActions::CommandActions(AppDelegate &app, ContextProvider context, QWidget *parent)
    : QObject(parent), m_app(app), m_context(std::move(context)), m_parent(parent)
{
    for (const Command &command : commandTable())
        m_actions.insert(command.id, makeAction(command, parent));
}

// Makes either a plain action or a submenu with one item per variant. Both kinds carry the
// command's id, so commandOf() works for the submenu, its items and plain actions alike.
QAction *CommandActions::makeAction(const Command &command, QWidget *parent)
{
    const QIcon icon = themedIcon(command.icon);
    if (!command.variants.isEmpty()) {
        auto *menu = new QMenu(command.title, parent);
        menu->setStyleSheet(menuStyleSheet());
        menu->setIcon(icon);
        menu->setToolTipsVisible(true);
        for (const QString &variant : command.variants) {
            QAction *item = menu->addAction(variant);
            item->setProperty(kCommandProperty, command.id);
            item->setToolTip(command.tip);
            item->setStatusTip(command.tip);
            // The item's text is the sender title, which tells the variants apart, as they all run
            // the same id.
            connect(item, &QAction::triggered, this, [this, id = command.id, item] { trigger(id, item->text()); });
        }
        // The action that stands for the submenu is returned and stored under the id. It is not
        // connected to trigger(), because the choice is made by an item.
        QAction *action = menu->menuAction();
        action->setProperty(kCommandProperty, command.id);
        action->setToolTip(command.tip);
        action->setStatusTip(command.tip);
        return action;
    }
    auto *action = new QAction(icon, command.title, parent);
    action->setProperty(kCommandProperty, command.id);
    action->setToolTip(command.tip);
    action->setStatusTip(command.tip);
    if (!command.shortcut.isEmpty()) {
        // The table's key text is read in the portable form, the same on every platform. The
        // tooltip below uses the native form.
        action->setShortcut(QKeySequence(command.shortcut, QKeySequence::PortableText));
        action->setShortcutContext(Qt::WindowShortcut);
        // The tooltip names the key, as menus do.
        action->setToolTip(QStringLiteral("%1 (%2)").arg(command.tip,
                                                        action->shortcut().toString(QKeySequence::NativeText)));
    }
    if (parent)
        parent->addAction(action); // shortcuts work while the menus are closed
    connect(action, &QAction::triggered, this, [this, id = command.id, title = command.title] { trigger(id, title); });
    return action;
}

QString CommandActions::commandOf(const QAction *action)
{
    return action ? action->property(kCommandProperty).toString() : QString();
}

// A second handler for the same id replaces the first.
void CommandActions::setWindowHandler(const QString &id, std::function<void()> handler)
{
    m_windowHandlers.insert(id, std::move(handler));
}

void CommandActions::trigger(const QString &id, const QString &senderTitle)
{
    // Without a provider the controller's own context is used. The sender title is set afterwards,
    // so it overrides one already in the context.
    CommandContext context = m_context ? m_context() : m_app.commandContext();
    context.senderTitle = senderTitle;
    const CommandResult result = m_app.runCommand(id, context);
    if (result.outcome == CommandResult::Outcome::Skipped || result.outcome == CommandResult::Outcome::Failed)
        return;
    // An id without a handler gives an empty function, which tests false here.
    if (const auto handler = m_windowHandlers.value(id))
        handler();
}

// Collects the table's commands that name this menu, in table order. A menu is kept for later
// calls, but a name without commands is not, so it is searched for again each time.
QMenu *CommandActions::buttonMenu(const QString &name)
{
    if (QMenu *menu = m_buttonMenus.value(name))
        return menu;
    QMenu *menu = nullptr;
    QString section;
    for (const Command &command : commandTable()) {
        if (command.buttonMenu != name)
            continue;
        if (!menu) {
            menu = new QMenu(m_parent);
            menu->setStyleSheet(menuStyleSheet());
            menu->setObjectName(name);
            menu->setToolTipsVisible(true);
        } else if (command.section != section) {
            // A separator goes where the section changes: sections A, A, B give one line, before
            // the third command. The first command gets none, as its menu has just been made.
            menu->addSeparator();
        }
        section = command.section;
        menu->addAction(m_actions.value(command.id));
    }
    if (menu) {
        // The actions are updated each time the menu opens, so they match the current context.
        connect(menu, &QMenu::aboutToShow, this, &CommandActions::updateEnabled);
        m_buttonMenus.insert(name, menu);
    }
    return menu;
}

void CommandActions::updateEnabled()
{
    const CommandContext context = m_context ? m_context() : m_app.commandContext();
    for (const Command &command : commandTable())
        if (QAction *action = m_actions.value(command.id))
            action->setEnabled(commandEnabled(command, context));
}

} // namespace tagmoor::gui
