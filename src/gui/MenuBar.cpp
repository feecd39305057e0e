#include "gui/MenuBar.h"

#include "app/Command.h"
#include "gui/CommandActions.h"

#include <QMenu>

namespace tagmoor::gui {

namespace {

// The text shown in the menu bar: a mnemonic on the first letter.
QString barTitle(const QString &menu)
{
    return QLatin1Char('&') + menu;
}

} // namespace

MenuBar::MenuBar(CommandActions &actions, QWidget *parent) : QMenuBar(parent)
{
    setNativeMenuBar(false); // in the window's own header band
    for (const QString &title : menus::all()) {
        QMenu *menu = addMenu(barTitle(title));
        menu->setObjectName(title);
        menu->setToolTipsVisible(true);
        QString section;
        for (const Command &command : commandTable()) {
            if (command.menu != title)
                continue;
            if (!menu->isEmpty() && command.section != section)
                menu->addSeparator();
            section = command.section;
            menu->addAction(actions.action(command.id));
        }
        // A menu with no command yet is left out rather than shown empty.
        menu->menuAction()->setVisible(!menu->isEmpty());
        connect(menu, &QMenu::aboutToShow, &actions, &CommandActions::updateEnabled);
    }
}

QMenu *MenuBar::menu(const QString &title) const
{
    for (QAction *action : actions())
        if (action->menu() && action->menu()->objectName() == title)
            return action->menu();
    return nullptr;
}

} // namespace tagmoor::gui
