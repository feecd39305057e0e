/*
 * Answers the application's questions with blocking Qt dialogs: show() returns the index of the
 * chosen button, choose() returns the picked paths. Both wait for the user, and a dismissed dialog
 * still gives a usable answer: the last button's index or an empty list.
 */
#include "gui/GuiAlerts.h"

#include "gui/WindowStyle.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace tagmoor::gui {

int GuiAlerts::show(const AlertRequest &request)
{
    QMessageBox box(m_parent);
    box.setStyleSheet(dialogStyleSheet());
    box.setWindowTitle(QStringLiteral("Tagmoor"));
    box.setText(request.title);
    box.setInformativeText(request.informativeText);
    box.setIcon(request.role == AlertRole::Confirmation ? QMessageBox::Question
                : request.role == AlertRole::Notice    ? QMessageBox::Information
                                                       : QMessageBox::Warning);
    QList<QAbstractButton *> buttons;
    const QStringList titles = request.buttons.isEmpty() ? QStringList{kOkButton} : request.buttons;
    // The first title is the default answer and the last is the way out. With three titles the
    // middle one gets the destructive role; a single title is both default and escape button.
    for (int i = 0; i < titles.size(); ++i) {
        const auto role = i == 0 ? QMessageBox::AcceptRole
                          : i == titles.size() - 1 ? QMessageBox::RejectRole
                                                   : QMessageBox::DestructiveRole;
        QPushButton *button = box.addButton(titles.at(i), role);
        buttons << button;
        if (i == 0)
            box.setDefaultButton(button);
    }
    box.setEscapeButton(buttons.last());
    box.exec();
    // The index counts in the request's order, since the platform may arrange buttons by role.
    // With three buttons, no clicked button gives -1 and so returns 2.
    const int index = int(buttons.indexOf(box.clickedButton()));
    return index < 0 ? int(buttons.size()) - 1 : index;
}

QStringList GuiAlerts::choose(const OpenPanelRequest &request)
{
    if (request.chooseFolders && !request.chooseFiles) {
        const QString folder = QFileDialog::getExistingDirectory(m_parent, request.title);
        return folder.isEmpty() ? QStringList() : QStringList{folder};
    }
    QString filter;
    if (!request.extensions.isEmpty()) {
        QStringList patterns;
        // Extensions come without a dot: jpg and png give "Media (*.jpg *.png)". With no
        // extensions the filter stays empty and restricts nothing.
        for (const QString &ext : request.extensions)
            patterns << QStringLiteral("*.") + ext;
        filter = QStringLiteral("Media (%1)").arg(patterns.join(u' '));
    }
    if (request.multipleSelection)
        return QFileDialog::getOpenFileNames(m_parent, request.title, QString(), filter);
    const QString file = QFileDialog::getOpenFileName(m_parent, request.title, QString(), filter);
    return file.isEmpty() ? QStringList() : QStringList{file};
}

} // namespace tagmoor::gui
