#pragma once
// One action per command of the command table (a submenu for a command with
// variants), shared by the menu bar and the image buttons' menus. Triggering
// one runs the controller's command over the window's context; a command's
// window-side part (a dialog, the table's selection) runs after it.

#include "app/Command.h"

#include <QHash>
#include <QObject>

#include <functional>

class QAction;
class QMenu;
class QWidget;

namespace tagmoor {
class AppDelegate;
}

namespace tagmoor::gui {

class CommandActions : public QObject
{
    Q_OBJECT
public:
    using ContextProvider = std::function<CommandContext()>;
    CommandActions(AppDelegate &app, ContextProvider context, QWidget *parent);

    // The command's action (for variants the submenu's action); null for an unknown id.
    QAction *action(const QString &id) const { return m_actions.value(id); }
    // The command whose action (or variant item) this is; empty for others.
    static QString commandOf(const QAction *action);
    // Runs after the controller's part of the command, unless that was skipped or failed.
    void setWindowHandler(const QString &id, std::function<void()> handler);
    // The menu of an image button ("extractMetaMenu"), built once; null when no command names it.
    QMenu *buttonMenu(const QString &name);
    // Enables each action by what the context holds now.
    void updateEnabled();
    // Runs a command as its menu item would, with senderTitle as the sender.
    void trigger(const QString &id, const QString &senderTitle = {});

private:
    QAction *makeAction(const Command &command, QWidget *parent);

    AppDelegate &m_app;
    ContextProvider m_context;
    QWidget *m_parent;
    QHash<QString, QAction *> m_actions;
    QHash<QString, std::function<void()>> m_windowHandlers;
    QHash<QString, QMenu *> m_buttonMenus;
};

} // namespace tagmoor::gui
