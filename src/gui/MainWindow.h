#pragma once
// The main window: black, without the system title bar; a 25-point header
// band carries the title and the title-bar buttons. Its custom close button
// and the quit key go to the controller, which asks before quitting; every
// other way of closing the window asks the controller whether it may close
// (unsaved edits, files still being written).

#include <QMainWindow>

class QLabel;

namespace tagmoor {
class AppDelegate;
}

namespace tagmoor::gui {

class MediaView;
class QMHeaderView;

class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainWindow(AppDelegate &app, QWidget *parent = nullptr);

    // Shows what the controller's state holds (after start-up and preference changes).
    void refreshFromState();
    QMHeaderView *header() const { return m_header; }
    MediaView *media() const { return m_media; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void showPreferences();

    AppDelegate &m_app;
    QMHeaderView *m_header;
    QLabel *m_storageLabel;
    QWidget *m_photoPane;
    MediaView *m_media;
};

} // namespace tagmoor::gui
