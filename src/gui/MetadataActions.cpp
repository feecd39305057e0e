#include "gui/MetadataActions.h"

#include "app/AppDelegate.h"
#include "platform/MainThread.h"
#include "writers/WriteTracker.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

namespace tagmoor::gui {

MetadataActions::MetadataActions(AppDelegate &app, SelectedRows selectedRows, QWidget *parent)
    : QWidget(parent), m_app(app), m_selectedRows(std::move(selectedRows))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_save = new QPushButton(tr("Save"), this);
    m_save->setObjectName(QStringLiteral("saveButton"));
    m_save->setToolTip(tr("Write the edited fields into copies of the selected files in the storage folder"));
    m_save->setCursor(Qt::PointingHandCursor);
    row->addWidget(m_save);
    m_menuButton = new QToolButton(this);
    m_menuButton->setText(tr("Metadata"));
    m_menuButton->setObjectName(QStringLiteral("mediaButton"));
    m_menuButton->setToolTip(tr("Remove, export or reload the metadata of the listed files"));
    m_menuButton->setCursor(Qt::PointingHandCursor);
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

    // Writes end on export threads; the signal is sent on the GUI thread while this widget lives.
    m_app.setOutputWrittenHandler([self = QPointer<MetadataActions>(this)](const QString &path) {
        MainThread::post([self, path] {
            if (self)
                emit self->outputWritten(path);
        });
    });
    m_app.setWriteFailedHandler([self = QPointer<MetadataActions>(this)](const writers::WriteFailure &failure) {
        const QString name = QFileInfo(failure.source.isEmpty() ? failure.output : failure.source).fileName();
        const QString message = tr("Not saved: %1 (%2)").arg(name, failure.reason);
        MainThread::post([self, message] {
            if (self)
                emit self->writeFailed(message);
        });
    });
}

MetadataActions::~MetadataActions()
{
    m_app.setOutputWrittenHandler({});
    m_app.setWriteFailedHandler({});
}

void MetadataActions::SaveMeidaFileChangesAction() { m_app.SaveMeidaFileChangesAction(m_selectedRows()); }
void MetadataActions::RemoveAllMediaFileAction() { m_app.RemoveAllMediaFileAction(); }
void MetadataActions::RemoveSelectedMediaFileAction() { m_app.RemoveSelectedMediaFileAction(m_selectedRows()); }
void MetadataActions::ExportAllArtWokrmetadataAction() { m_app.ExportAllArtWokrmetadataAction(); }
void MetadataActions::ExportSelectedArtWokrmetadataAction()
{
    m_app.ExportSelectedArtWokrmetadataAction(m_selectedRows());
}
void MetadataActions::ExportSelectedItemSelectedmetadataAction()
{
    m_app.ExportSelectedItemSelectedmetadataAction(m_selectedRows());
}
void MetadataActions::ExportSelectedItemAllmetadataAction() { m_app.ExportSelectedItemAllmetadataAction(); }
void MetadataActions::ReloadMetaDataPlistAction() { m_app.ReloadMetaDataPlistAction(m_selectedRows()); }
void MetadataActions::ChangeAudioMetadataWithFilePath() { m_app.ChangeAudioMetadataWithFilePath(m_selectedRows()); }

} // namespace tagmoor::gui
