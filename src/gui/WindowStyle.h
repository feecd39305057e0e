#pragma once

#include <QString>

namespace tagmoor::gui {

// Style sheet of the main window: dark surfaces, light text, one look for every button and bar.
QString windowStyleSheet();
// Style sheet of the window's own dialogs (alerts, preferences) in the same dark look.
QString dialogStyleSheet();

} // namespace tagmoor::gui
