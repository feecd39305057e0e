// The GUI tests' way to a video pane field, found by its label as a user finds it.
#pragma once

#include "gui/MainWindow.h"
#include "gui/PaneForm.h"
#include "gui/VideoPaneView.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

namespace testsupport {

// The video pane's field labelled title (null when there is none).
inline QLineEdit *videoPaneField(tagmoor::gui::MainWindow &window, const QString &title)
{
    tagmoor::gui::PaneForm *form = window.findChild<tagmoor::gui::VideoPaneView *>()->form();
    auto *layout = static_cast<QFormLayout *>(form->layout());
    for (QLabel *label : form->findChildren<QLabel *>()) {
        if (label->text() != title)
            continue;
        int row = -1;
        QFormLayout::ItemRole role;
        layout->getWidgetPosition(label, &row, &role);
        return qobject_cast<QLineEdit *>(layout->itemAt(row, QFormLayout::FieldRole)->widget());
    }
    return nullptr;
}

} // namespace testsupport
