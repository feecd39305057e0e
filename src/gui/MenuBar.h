#pragma once
// The menu bar: File, Edit, Media, Photo, Video Tools and Help, each holding
// the command table's commands of that menu in table order, with separators
// between sections. A menu with no command yet is hidden.

#include <QMenuBar>

namespace tagmoor::gui {

class CommandActions;

class MenuBar : public QMenuBar
{
    Q_OBJECT
public:
    MenuBar(CommandActions &actions, QWidget *parent = nullptr);
    // The menu titled title (one of menus::all()), or null.
    QMenu *menu(const QString &title) const;
};

} // namespace tagmoor::gui
