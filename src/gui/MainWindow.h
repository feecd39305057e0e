#pragma once
// The main window: black, without the system title bar; a 25-point header
// band carries the menu bar, the title and the title-bar buttons. Commands
// come from the menu bar, the image buttons and the drops; their results go
// to the status bar. Its custom close button and the quit key go to the
// controller, which asks before quitting; every other way of closing the
// window asks the controller whether it may close (unsaved edits, files still
// being written).

#include "app/Command.h"

#include <QMainWindow>

class QLabel;
class QProgressBar;

namespace tagmoor {
class AppDelegate;
struct MenuPopUp;
struct UpdateOutcome;
}

namespace tagmoor::gui {

class CommandActions;
class MediaView;
class MenuBar;
class PhotoDropArea;
class PhotoPaneView;
class QMHeaderView;

class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainWindow(AppDelegate &app, QWidget *parent = nullptr);
    ~MainWindow() override;

    // Shows what the controller's state holds (after start-up and preference changes).
    void refreshFromState();
    QMHeaderView *header() const { return m_header; }
    MediaView *media() const { return m_media; }
    MenuBar *menus() const { return m_menuBar; }
    CommandActions *commands() const { return m_actions; }
    PhotoDropArea *photoPane() const { return m_photoPane; }
    PhotoPaneView *photoView() const { return m_photoView; }
    // What the commands act on now: the media table's and the photo side's selection.
    CommandContext context() const;
    // Shows a command's result in the status bar (a failure stays until the next message).
    void showResult(const CommandResult &result);

protected:
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Enables the menu items and the buttons by what the context holds now.
    void updateEnabled();
    void showPreferences();
    void configureMapTiles();
    void showAbout();
    void popUpMenu(const MenuPopUp &popUp);
    void showUpdateOutcome(const UpdateOutcome &outcome);

    AppDelegate &m_app;
    QMHeaderView *m_header;
    QLabel *m_storageLabel;
    PhotoPaneView *m_photoView = nullptr;
    PhotoDropArea *m_photoPane;
    MediaView *m_media;
    CommandActions *m_actions;
    MenuBar *m_menuBar;
    QProgressBar *m_cameraProgress;
};

} // namespace tagmoor::gui
