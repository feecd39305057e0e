#pragma once

#include <QString>

namespace tagmoor::gui {

// Style sheet of the main window: dark surfaces, light text, one look for every button and bar.
QString windowStyleSheet();
// Style sheet of the window's own dialogs (alerts, preferences) in the same dark look.
QString dialogStyleSheet();
// Style sheet of menus and tooltips (also for menus that are no child of the window's body).
QString menuStyleSheet();

} // namespace tagmoor::gui
