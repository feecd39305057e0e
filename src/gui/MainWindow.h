#pragma once

#include <QMainWindow>

namespace tagmoor::gui {

class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);
};

} // namespace tagmoor::gui
