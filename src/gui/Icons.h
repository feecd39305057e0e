#pragma once
// Icons by freedesktop name: the desktop theme's when the desktop is dark
// like the window, else the bundled line drawings in the window's text colour.

#include <QIcon>
#include <QString>

namespace tagmoor::gui {

// The icon for a freedesktop icon name; a null icon for an unknown name.
QIcon themedIcon(const QString &freedesktopName);
// The bundled icon alone (for tests and for names no theme knows).
QIcon bundledIcon(const QString &freedesktopName);
// Whether the bundled set holds a drawing for the name.
bool hasBundledIcon(const QString &freedesktopName);

} // namespace tagmoor::gui
