/*
 * Edits two date texts that live in the app's photo pane state, not in the window. Each save
 * button copies the line edits into that state, runs an app command and emits commandRan so that
 * the owner can redraw. In the other direction refresh() copies the state into the line edits and
 * opens or closes the window to match the state's visible flag.
 */
#include "gui/PhotoDateWindow.h"

#include "app/AppDelegate.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tagmoor::gui {

PhotoDateWindow::PhotoDateWindow(AppDelegate &app, QWidget *parent) : QDialog(parent), m_app(app)
{
    setWindowTitle(tr("Photo Date"));
    auto *column = new QVBoxLayout(this);
    auto *hint = new QLabel(tr("YYYY:MM:DD HH:MM:SS or YYYY-MM-DD HH:MM:SS"), this);
    hint->setStyleSheet(QStringLiteral("color: gray;"));
    auto *form = new QFormLayout();
    m_original = new QLineEdit(this);
    m_original->setObjectName(QStringLiteral("orignalDatelab"));
    m_digitized = new QLineEdit(this);
    m_digitized->setObjectName(QStringLiteral("diginalDatelab"));
    m_original->setMinimumWidth(220);
    form->addRow(tr("Original date"), m_original);
    form->addRow(tr("Digitized date"), m_digitized);
    column->addLayout(form);
    column->addWidget(hint);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *created = buttons->addButton(tr("Save Created Date"), QDialogButtonBox::ActionRole);
    QPushButton *cancel = buttons->addButton(QDialogButtonBox::Cancel);
    QPushButton *save = buttons->addButton(QDialogButtonBox::Save);
    column->addWidget(buttons);
    connect(cancel, &QPushButton::clicked, this, &PhotoDateWindow::reject);
    connect(save, &QPushButton::clicked, this, [this] {
        // The command takes no arguments, so the typed texts have to be in the pane state before
        // it runs.
        storeTexts();
        m_app.ClickDateChangedSaveAction();
        emit commandRan();
    });
    connect(created, &QPushButton::clicked, this, [this] {
        storeTexts();
        m_app.ClickCreatedDateChangedSaveAction();
        emit commandRan();
    });
}

void PhotoDateWindow::storeTexts()
{
    photos::PhotoDateWindowState &state = m_app.photoPane().dateWindow;
    state.orignalDatelab = m_original->text();
    state.diginalDatelab = m_digitized->text();
}

void PhotoDateWindow::reject()
{
    // Escape and the title bar's close button arrive here too, as QDialog sends both through
    // reject(). The base reject() is not called: the command updates the state, and refresh()
    // closes the window once visible is off.
    m_app.ClickDateChangedCancelAction();
    refresh();
}

void PhotoDateWindow::refresh()
{
    // The window acts only when the flag and the screen disagree, so repeated calls neither reopen
    // nor reclose it. With visible true and the window hidden it opens; open() returns at once and
    // does not wait for the user. With visible false and the window shown it closes through
    // done(), because reject() would run the cancel command again.
    const photos::PhotoDateWindowState &state = m_app.photoPane().dateWindow;
    m_original->setText(state.orignalDatelab);
    m_digitized->setText(state.diginalDatelab);
    if (state.visible && !isVisible())
        open();
    else if (!state.visible && isVisible())
        QDialog::done(QDialog::Accepted);
}

} // namespace tagmoor::gui
