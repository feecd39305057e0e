#include "gui/MainWindow.h"

namespace tagmoor::gui {

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Tagmoor"));
    resize(1100, 700);
}

} // namespace tagmoor::gui
