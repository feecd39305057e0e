#pragma once
// Finds menu items by their text, in a menu and its submenus, for widget tests.

#include <QMenu>

namespace testsupport {

// The first action with exactly this text, depth first; null when none has it.
inline QAction *findAction(QMenu *menu, const QString &text)
{
    for (QAction *action : menu->actions()) {
        if (action->text() == text)
            return action;
        if (action->menu())
            if (QAction *found = findAction(action->menu(), text))
                return found;
    }
    return nullptr;
}

} // namespace testsupport
