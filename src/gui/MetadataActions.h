#pragma once
// The save button of the media view and the items of its metadata menu, wired
// to the writers' commands over the selected rows. Where each write went is
// reported through outputWritten (the reveal request), on the GUI thread.

#include <QList>
#include <QWidget>

#include <functional>
#include <memory>

class QMenu;
class QPushButton;
class QToolButton;

namespace tagmoor {
class AppDelegate;
}

namespace tagmoor::writers {
class StandardWriterEnvironment;
class MetadataCommands;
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

private:
    // The writers over the current storage folder (rebuilt when it changes).
    writers::MetadataCommands &commands();

    AppDelegate &m_app;
    SelectedRows m_selectedRows;
    QPushButton *m_save;
    QToolButton *m_menuButton;
    QMenu *m_menu;
    QString m_storage;
    std::unique_ptr<writers::StandardWriterEnvironment> m_env;
    std::unique_ptr<writers::MetadataCommands> m_commands;
};

} // namespace tagmoor::gui
