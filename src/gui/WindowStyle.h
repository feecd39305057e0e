#pragma once

#include <QString>

namespace tagmoor::gui {

// Style sheet of the main window: dark surfaces, light text, one look for every button and bar.
QString windowStyleSheet();

} // namespace tagmoor::gui
