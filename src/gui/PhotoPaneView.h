#pragma once
// The photo side's views over the photo pane state: the browser's 85-pixel
// titled tiles, the info lines with the small map, the metadata tree, and the
// photo menu. It owns the edit panel, the GPS dialog, the photo date window and
// the map window, and shows each as the state says after every command.

#include <QWidget>

class QListView;
class QTabWidget;
class QTreeWidget;

namespace tagmoor {
class AppDelegate;
}

namespace tagmoor::gui {

class GpsDialog;
class InfoGrid;
class MapArea;
class MapWindow;
class PhotoBrowserModel;
class PhotoDateWindow;
class PhotoEditPanel;

class PhotoPaneView : public QWidget
{
    Q_OBJECT
public:
    // overlayHost: the widget the edit panel slides over (the window's central widget).
    PhotoPaneView(AppDelegate &app, QWidget *overlayHost, QWidget *parent = nullptr);
    // The item list changed: tiles anew, then the pane.
    void reload();
    // Shows the pane state.
    void refresh();

    QListView *browser() const { return m_browser; }
    PhotoBrowserModel *model() const { return m_model; }
    QTreeWidget *tree() const { return m_tree; }
    QTabWidget *tabs() const { return m_tabs; }
    MapArea *map() const { return m_map; }
    PhotoEditPanel *editPanel() const { return m_editPanel; }
    GpsDialog *gpsDialog() const { return m_gpsDialog; }
    PhotoDateWindow *dateWindow() const { return m_dateWindow; }
    MapWindow *mapWindow() const { return m_mapWindow; }
    // Runs a photo command and shows what it changed.
    void run(const std::function<void()> &command);

signals:
    void listChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void selectionChanged();

    AppDelegate &m_app;
    QWidget *m_overlayHost;
    PhotoBrowserModel *m_model;
    QListView *m_browser;
    QTabWidget *m_tabs;
    InfoGrid *m_info;
    MapArea *m_map;
    QTreeWidget *m_tree;
    PhotoEditPanel *m_editPanel;
    GpsDialog *m_gpsDialog;
    PhotoDateWindow *m_dateWindow;
    MapWindow *m_mapWindow;
    int m_shownRevision = -1;
};

} // namespace tagmoor::gui
