#include "gui/MetadataActions.h"

#include "app/AppDelegate.h"
#include "writers/ControllerInputs.h"
#include "writers/MetadataCommands.h"
#include "writers/StandardWriterEnvironment.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace tagmoor::gui {

namespace {

QList<IKImageItemPtr> recordsOf(AppDelegate &app, const QList<int> &rows)
{
    return app.media().model().recordsAt(rows);
}

QList<IKImageItemPtr> everyRecord(AppDelegate &app)
{
    const ItemList &items = app.localPhotoItemArray();
    return QList<IKImageItemPtr>(items.begin(), items.end());
}

} // namespace

MetadataActions::MetadataActions(AppDelegate &app, SelectedRows selectedRows, QWidget *parent)
    : QWidget(parent), m_app(app), m_selectedRows(std::move(selectedRows))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_save = new QPushButton(tr("Save"), this);
    row->addWidget(m_save);
    m_menuButton = new QToolButton(this);
    m_menuButton->setText(tr("Metadata"));
    m_menuButton->setPopupMode(QToolButton::InstantPopup);
    m_menu = new QMenu(m_menuButton);
    m_menuButton->setMenu(m_menu);
    row->addWidget(m_menuButton);

    connect(m_save, &QPushButton::clicked, this, &MetadataActions::SaveMeidaFileChangesAction);
    m_menu->addAction(tr("Remove All Metadata"), this, &MetadataActions::RemoveAllMediaFileAction);
    m_menu->addAction(tr("Remove Selected Metadata"), this, &MetadataActions::RemoveSelectedMediaFileAction);
    m_menu->addSeparator();
    m_menu->addAction(tr("Export All Artwork"), this, &MetadataActions::ExportAllArtWokrmetadataAction);
    m_menu->addAction(tr("Export Selected Artwork"), this, &MetadataActions::ExportSelectedArtWokrmetadataAction);
    m_menu->addAction(tr("Export Selected Metadata"), this, &MetadataActions::ExportSelectedItemSelectedmetadataAction);
    m_menu->addAction(tr("Export All Metadata"), this, &MetadataActions::ExportSelectedItemAllmetadataAction);
    m_menu->addAction(tr("Reload Metadata..."), this, &MetadataActions::ReloadMetaDataPlistAction);
    m_menu->addSeparator();
    m_menu->addAction(tr("Write Creation Date"), this, &MetadataActions::ChangeAudioMetadataWithFilePath);
}

MetadataActions::~MetadataActions() = default;

writers::MetadataCommands &MetadataActions::commands()
{
    const QString storage = m_app.storagelocation();
    if (!m_commands || storage != m_storage) {
        m_commands.reset();
        m_env = std::make_unique<writers::StandardWriterEnvironment>(m_app.services().fileDates,
                                                                     m_app.services().fileViewer, storage);
        // Reveals arrive on export threads; the signal is queued to this widget's thread.
        m_env->tracker().setRevealHandler([this](const QString &path) {
            QMetaObject::invokeMethod(this, [this, path] { emit outputWritten(path); }, Qt::QueuedConnection);
        });
        m_commands = std::make_unique<writers::MetadataCommands>(m_env->env(), storage);
        m_storage = storage;
    }
    return *m_commands;
}

void MetadataActions::SaveMeidaFileChangesAction()
{
    const QList<IKImageItemPtr> records = recordsOf(m_app, m_selectedRows());
    if (!records.isEmpty())
        commands().SaveMeidaFileChangesAction(records, writers::saveInputsOf(m_app));
}

void MetadataActions::RemoveAllMediaFileAction()
{
    commands().RemoveMediaFiles(everyRecord(m_app), writers::saveInputsOf(m_app),
                                {m_app.importState().bImportLocalFolder, m_app.importState().bImportLocalPath});
}

void MetadataActions::RemoveSelectedMediaFileAction()
{
    commands().RemoveMediaFiles(recordsOf(m_app, m_selectedRows()), writers::saveInputsOf(m_app),
                                {m_app.importState().bImportLocalFolder, m_app.importState().bImportLocalPath});
}

void MetadataActions::ExportAllArtWokrmetadataAction() { commands().ExportArtwork(everyRecord(m_app)); }

void MetadataActions::ExportSelectedArtWokrmetadataAction()
{
    commands().ExportArtwork(recordsOf(m_app, m_selectedRows()));
}

void MetadataActions::ExportSelectedItemSelectedmetadataAction()
{
    commands().ExportMetadata(recordsOf(m_app, m_selectedRows()));
}

void MetadataActions::ExportSelectedItemAllmetadataAction() { commands().ExportMetadata(everyRecord(m_app)); }

void MetadataActions::ReloadMetaDataPlistAction()
{
    const QString path = QFileDialog::getOpenFileName(window(), tr("Please select extracted metadata plist to reload."));
    if (path.isEmpty())
        return;
    commands().ReloadMetaDataPlist(recordsOf(m_app, m_selectedRows()), path, writers::saveInputsOf(m_app));
}

void MetadataActions::ChangeAudioMetadataWithFilePath()
{
    commands().ChangeAudioMetadataWithFilePath(recordsOf(m_app, m_selectedRows()));
}

} // namespace tagmoor::gui
