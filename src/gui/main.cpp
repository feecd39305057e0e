#include "gui/MainWindow.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tagmoor"));
    QApplication::setApplicationDisplayName(QStringLiteral("Tagmoor"));
    tagmoor::gui::MainWindow window;
    window.show();
    return app.exec();
}
