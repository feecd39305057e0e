/*
 * Shows the outcome of an update check in one of three forms and reports the user's answer to the
 * controller. The constructor takes its texts from the controller's update state and picks the
 * buttons by kind. However the dialog is closed, the path ends in done, which sends the matching
 * command before the dialog finishes.
 */
#include "gui/UpdateWindow.h"

#include "app/AppDelegate.h"
#include "app/UpdateChecker.h"
#include "gui/Icons.h"
#include "gui/WindowStyle.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tagmoor::gui {

UpdateWindow::UpdateWindow(AppDelegate &app, Kind kind, QWidget *parent) : QDialog(parent), m_app(app), m_kind(kind)
{
    setStyleSheet(dialogStyleSheet());
    const UpdateWindowState &state = app.updateWindow();
    auto *column = new QVBoxLayout(this);
    auto *top = new QHBoxLayout();
    auto *picture = new QLabel(this);
    picture->setPixmap(themedIcon(kind == Kind::Failure ? QStringLiteral("help-about")
                                                        : QStringLiteral("system-software-update"))
                           .pixmap(40, 40));
    picture->setAlignment(Qt::AlignTop);
    top->addWidget(picture);
    auto *texts = new QVBoxLayout();
    m_headline = new QLabel(this);
    // With its default format a QLabel guesses from the content whether text is markup; plain text
    // shows the state's strings literally.
    m_headline->setTextFormat(Qt::PlainText);
    m_headline->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 14px;"));
    m_detail = new QLabel(this);
    m_detail->setTextFormat(Qt::PlainText);
    m_detail->setWordWrap(true);
    texts->addWidget(m_headline);
    texts->addWidget(m_detail);
    top->addLayout(texts, 1);
    column->addLayout(top);

    auto *buttons = new QDialogButtonBox(this);
    // Each case must set m_default, which is used right after the switch and has no initial value.
    // Only the update case creates m_notes; for the other kinds notes() returns null.
    switch (kind) {
    case Kind::Update:
        setWindowTitle(tr("Software Update"));
        m_headline->setText(state.newVersionLine);
        m_detail->setText(state.currentVersionLine);
        m_notes = new QPlainTextEdit(this);
        m_notes->setReadOnly(true);
        m_notes->setPlainText(state.releaseNotes); // never read as markup
        m_notes->setMinimumSize(420, 160);
        m_notes->setStyleSheet(QStringLiteral(
            "QPlainTextEdit { background: rgb(30,28,27); color: white; border: 1px solid rgb(70,66,65); }"));
        column->addWidget(m_notes, 1);
        // The roles decide the outcome: an AcceptRole button leads through accepted and accept to
        // done with Accepted, a RejectRole button through rejected and reject to done with
        // Rejected.
        m_default = buttons->addButton(tr("Download"), QDialogButtonBox::AcceptRole);
        buttons->addButton(tr("Not Now"), QDialogButtonBox::RejectRole);
        break;
    case Kind::NoUpdate:
        setWindowTitle(tr("Software Update"));
        m_headline->setText(tr("Tagmoor is up to date."));
        m_detail->setText(tr("You are using version %1, the newest there is.").arg(app.updateChecker().currentVersion()));
        m_default = buttons->addButton(tr("OK"), QDialogButtonBox::AcceptRole);
        break;
    case Kind::Failure:
        setWindowTitle(tr("Software Update"));
        m_headline->setText(tr("Tagmoor could not check for updates."));
        m_detail->setText(state.failureText);
        m_default = buttons->addButton(tr("OK"), QDialogButtonBox::AcceptRole);
        break;
    }
    m_default->setDefault(true);
    column->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// Accepting, rejecting, pressing Escape and closing the window all arrive here, so the controller
// hears of each of them. For an update, anything but Accepted counts as Not Now; the other two
// kinds have nothing to decide and send the same command whatever the result.
void UpdateWindow::done(int result)
{
    if (m_kind == Kind::Update) {
        if (result == QDialog::Accepted)
            m_app.ClickGoDownloadAction();
        else
            m_app.ClickNotNowAction();
    } else {
        m_app.ClickOkAction();
    }
    // The base call comes last: it hides the dialog and emits the finished signals, by which time
    // the controller has had its command.
    QDialog::done(result);
}

} // namespace tagmoor::gui
