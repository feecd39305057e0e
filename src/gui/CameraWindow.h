#pragma once
// The camera window: the device's name and state, its photos and movies as
// tiles, the device commands, and the metadata of the photo viewed last.

#include <QWidget>

#include <QHash>

class QLabel;
class QListWidget;
class QPushButton;
class QTreeWidget;

namespace tagmoor {
class AppDelegate;
}

namespace tagmoor::gui {

class CameraWindow : public QWidget
{
    Q_OBJECT
public:
    explicit CameraWindow(AppDelegate &app, QWidget *parent = nullptr);

    // Shows what the camera browser holds (it calls this itself on every change).
    void refreshFromState();
    QListWidget *tiles() const { return m_tiles; }
    QTreeWidget *properties() const { return m_properties; }
    // The window's command buttons by their titles ("Open Device", "Download", ...).
    QPushButton *button(const QString &title) const;

protected:
    // Closing the window is hiding it: the next "Camera or Phone…" shows it again.
    void closeEvent(QCloseEvent *event) override;

private:
    QList<int> selection() const;
    void showProperties();
    void updateButtons();

    AppDelegate &m_app;
    QLabel *m_device;
    QLabel *m_status;
    QListWidget *m_tiles;
    QLabel *m_propertiesTitle;
    QTreeWidget *m_properties;
    QList<QPushButton *> m_buttons;
    QList<const void *> m_shown;         // the records the tiles show, in order
    QHash<const void *, qint64> m_icons; // their pictures' keys
};

} // namespace tagmoor::gui
