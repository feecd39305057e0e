/*
 * Builds a dialog with the logo beside a rich text label, and a Close button below. The
 * controller's windowState() holds a flag for the open dialog, which done() resets when the dialog
 * ends.
 */
#include "gui/AboutDialog.h"

#include "app/AppDelegate.h"
#include "app/UpdateAnswer.h"
#include "gui/WindowStyle.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QVBoxLayout>

namespace tagmoor::gui {

AboutDialog::AboutDialog(AppDelegate &app, QWidget *parent) : QDialog(parent), m_app(app)
{
    setWindowTitle(tr("About Tagmoor"));
    setStyleSheet(dialogStyleSheet());
    auto *column = new QVBoxLayout(this);
    auto *row = new QHBoxLayout();
    auto *logo = new QLabel(this);
    logo->setPixmap(QIcon(QStringLiteral(":/tagmoor.svg")).pixmap(64, 64));
    logo->setAlignment(Qt::AlignTop);
    row->addWidget(logo);
    auto *text = new QLabel(this);
    text->setTextFormat(Qt::RichText);
    text->setOpenExternalLinks(true);
    // The label reads its text as HTML, so the version is escaped: a "<" in it shows as a
    // character and does not start a tag.
    text->setText(tr("<h3>Tagmoor %1</h3>"
                     "<p>Shows and edits the metadata of videos, audio files and photos,<br>"
                     "and writes the changes into copies in the storage folder.</p>"
                     "<p style='color:#aaa'>Icons: Tabler Icons, MIT License.</p>")
                      .arg(programVersion().toHtmlEscaped()));
    row->addWidget(text, 1);
    column->addLayout(row);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    column->addWidget(buttons);
}

// The Close button, Escape and the title bar's close all arrive here through reject(). The flag is
// cleared first, so slots on finished() already see it as false.
void AboutDialog::done(int result)
{
    m_app.windowState().aboutVisible = false;
    QDialog::done(result);
}

} // namespace tagmoor::gui
