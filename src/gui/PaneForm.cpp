/*
 * Builds forms whose fields are tied to strings held outside the form, along with helpers for
 * laying out the panes. A binding is a function returning a reference to the string: typing writes
 * through it and emits editingBegan with the field's group, and reload reads through it to refresh
 * the fields. setChangeFlag turns such a group into a flag in EditState; the form itself does not
 * call it.
 */
#include "gui/PaneForm.h"

#include "app/EditState.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QScrollArea>

namespace tagmoor::gui {

PaneForm::PaneForm(QWidget *parent)
    : QWidget(parent)
    , m_form(new QFormLayout(this))
{
    m_form->setContentsMargins(4, 4, 4, 4);
    m_form->setHorizontalSpacing(8);
    m_form->setVerticalSpacing(4);
    m_form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
}

QLineEdit *PaneForm::addField(const QString &title, FieldGroup group, std::function<QString &()> bound)
{
    auto *edit = new QLineEdit(this);
    edit->setClearButtonEnabled(false);
    auto *label = new QLabel(title, this);
    label->setObjectName(QStringLiteral("fieldLabel"));
    m_form->addRow(label, edit);
    // textEdited fires for user input but not for setText(), so reload does not count as editing.
    // The lambda takes its own copy of bound before it is moved into m_bindings below.
    connect(edit, &QLineEdit::textEdited, this, [this, group, bound](const QString &text) {
        // Stored first, so listeners find the new text in place.
        bound() = text;
        emit editingBegan(group);
    });
    m_bindings.push_back({edit, std::move(bound)});
    return edit;
}

void PaneForm::addSection(const QString &title)
{
    auto *label = new QLabel(title, this);
    label->setObjectName(QStringLiteral("sectionTitle"));
    m_form->addRow(label);
}

void PaneForm::reload()
{
    for (Binding &b : m_bindings) {
        const QString &value = b.bound();
        // Setting equal text would still drop the field's undo history.
        if (b.edit->text() != value)
            b.edit->setText(value);
        // Long values show from their beginning.
        b.edit->setCursorPosition(0);
    }
}

void setChangeFlag(EditState &edit, FieldGroup group)
{
    switch (group) {
    case FieldGroup::Basic: edit.basicInfoChange = true; break;
    case FieldGroup::Camera: edit.cameraInfoChange = true; break;
    case FieldGroup::Gps: edit.gpsInfoChange = true; break;
    }
}

QScrollArea *scrollable(QWidget *content, QWidget *parent)
{
    auto *scroll = new QScrollArea(parent);
    scroll->setWidget(content);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    return scroll;
}

QLabel *infoLine(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QStringLiteral("infoLine"));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setTextFormat(Qt::PlainText);
    // A long line (a deep path) is cut at the pane's edge, not allowed to widen
    // the pane and push the other lines' values out of sight; its tooltip has it whole.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
}

void showLines(const QList<QLabel *> &lines, const QStringList &texts)
{
    // Stops at the shorter list: with five lines and three texts, the last two lines keep what
    // they showed.
    for (qsizetype i = 0; i < lines.size() && i < texts.size(); ++i) {
        lines[i]->setText(texts[i]);
        lines[i]->setToolTip(texts[i]);
    }
}

QHBoxLayout *paneRow(QWidget *pane)
{
    auto *row = new QHBoxLayout(pane);
    row->setContentsMargins(8, 8, 8, 8);
    row->setSpacing(12);
    return row;
}

void addColumn(QBoxLayout *row, QLayout *layout, int minWidth, int maxWidth, int stretch, QWidget *pane)
{
    auto *box = new QWidget(pane);
    // The box takes over the layout and becomes the parent of the widgets in it.
    box->setLayout(layout);
    box->setMinimumWidth(minWidth);
    box->setMaximumWidth(maxWidth);
    row->addWidget(box, stretch);
}

void addFixedColumn(QBoxLayout *row, QLayout *layout, int width, QWidget *pane)
{
    auto *box = new QWidget(pane);
    box->setLayout(layout);
    box->setFixedWidth(width);
    row->addWidget(box);
}

} // namespace tagmoor::gui
