#pragma once
// The save button of the media view and the items of its metadata menu, wired
// to the controller's writing commands over the selected rows. Where each
// write went is reported through outputWritten, on the GUI thread.

#include <QList>
#include <QWidget>

#include <functional>

class QMenu;
class QPushButton;
class QToolButton;

namespace tagmoor {
class AppDelegate;
}

namespace tagmoor::gui {

class MetadataActions : public QWidget
{
    Q_OBJECT
public:
    using SelectedRows = std::function<QList<int>()>;
    MetadataActions(AppDelegate &app, SelectedRows selectedRows, QWidget *parent = nullptr);
    ~MetadataActions() override;

    QPushButton *saveButton() const { return m_save; }
    QMenu *metadataMenu() const { return m_menu; }

    // The commands (also reachable from the menu).
    void SaveMeidaFileChangesAction();
    void RemoveAllMediaFileAction();
    void RemoveSelectedMediaFileAction();
    void ExportAllArtWokrmetadataAction();
    void ExportSelectedArtWokrmetadataAction();
    void ExportSelectedItemSelectedmetadataAction();
    void ExportSelectedItemAllmetadataAction();
    void ReloadMetaDataPlistAction();
    void ChangeAudioMetadataWithFilePath();

signals:
    void outputWritten(const QString &path);
    // A file that could not be written: "Not saved: NAME (REASON)".
    void writeFailed(const QString &message);

private:
    AppDelegate &m_app;
    SelectedRows m_selectedRows;
    QPushButton *m_save;
    QToolButton *m_menuButton;
    QMenu *m_menu;
};

} // namespace tagmoor::gui
