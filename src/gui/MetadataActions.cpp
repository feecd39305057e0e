/*
 * Builds the three footer buttons and passes the results of background writes on as Qt signals.
 * The constructor registers two handlers with the app, and each hands its work to the GUI thread
 * before emitting anything. The destructor takes both handlers away again, so the app must outlive
 * this widget.
 */
#include "gui/MetadataActions.h"

#include "app/AppDelegate.h"
#include "app/Command.h"
#include "app/CommandResults.h"
#include "gui/Icons.h"
#include "gui/PRButton.h"
#include "platform/MainThread.h"
#include "writers/WriteTracker.h"

#include <QHBoxLayout>
#include <QPointer>

namespace tagmoor::gui {

namespace {

PRButton *footerButton(AppDelegate &app, const QString &name, const QString &text, const QString &icon,
                       const QString &tip, QWidget *parent)
{
    auto *button = new PRButton(app, name, parent);
    button->setText(text);
    button->setIcon(themedIcon(icon));
    button->setToolTip(tip);
    return button;
}

} // namespace

MetadataActions::MetadataActions(AppDelegate &app, QWidget *parent) : QWidget(parent), m_app(app)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_export = footerButton(app, QStringLiteral("extractMetaBtn"), tr("Export ▾"), QStringLiteral("document-export"),
                            tr("Export or reload the metadata and artwork of the listed files"), this);
    m_remove = footerButton(app, QStringLiteral("remoMetaDataLocalBtn"), tr("Remove Metadata ▾"),
                            QStringLiteral("edit-clear"),
                            tr("Write copies of the listed files without their descriptive metadata"), this);
    // The shortcut goes in through arg() after tr(), so translations carry only %1 and the tip
    // shows the key as the platform writes it.
    m_save = footerButton(app, QStringLiteral("SaveMediaChangesBtn"), tr("Save"), QStringLiteral("document-save"),
                          tr("Write the edited fields into copies of the selected files in the storage folder (%1)")
                              .arg(QKeySequence(QKeySequence::Save).toString(QKeySequence::NativeText)),
                          this);
    for (PRButton *button : {m_export, m_remove})
        button->setProperty("look", QStringLiteral("media"));
    m_save->setProperty("look", QStringLiteral("save"));
    row->addWidget(m_export);
    row->addWidget(m_remove);
    row->addWidget(m_save);

    // Writes end on export threads; the signal is sent on the GUI thread while this widget lives.
    m_app.setOutputWrittenHandler([self = QPointer<MetadataActions>(this)](const QString &path) {
        // The QPointer is tested inside the posted function, not before posting, because the
        // widget can be destroyed while the function waits its turn.
        MainThread::post([self, path] {
            if (!self)
                return;
            emit self->outputWritten(path);
            emit self->reported(results::outputLanded(self->m_app, path));
        });
    });
    m_app.setWriteFailedHandler([self = QPointer<MetadataActions>(this)](const writers::WriteFailure &failure) {
        // failure is only a reference, so the report is built before posting and travels by value;
        // the posted function may run after this handler has returned.
        const CommandResult result = results::writeFailed(failure);
        MainThread::post([self, result] {
            if (self)
                emit self->reported(result);
        });
    });
}

MetadataActions::~MetadataActions()
{
    // Functions already posted can still run after this; their QPointer is null by then and they
    // do nothing.
    m_app.setOutputWrittenHandler({});
    m_app.setWriteFailedHandler({});
}

} // namespace tagmoor::gui
