#pragma once
// Building blocks of the detail panes: read-only information lines and
// editable fields bound to a member of the pane's state. Editing a field
// stores its text in the state and sets the change flag of its group.

#include <QLineEdit>
#include <QLabel>
#include <QWidget>
#include <functional>
#include <vector>

class QBoxLayout;
class QGridLayout;
class QFormLayout;
class QHBoxLayout;
class QScrollArea;

namespace tagmoor {
struct EditState;
}

namespace tagmoor::gui {

enum class FieldGroup { Basic, Camera, Gps };

class PaneForm : public QWidget
{
    Q_OBJECT
public:
    explicit PaneForm(QWidget *parent = nullptr);

    // A labelled editable field; text() reads and write() stores the bound value.
    QLineEdit *addField(const QString &title, FieldGroup group, std::function<QString &()> bound);
    // A section title.
    void addSection(const QString &title);
    // Shows every bound value again (after a pane fill).
    void reload();

signals:
    // Editing began in a field of this group (the first keystroke of an edit).
    void editingBegan(tagmoor::gui::FieldGroup group);

private:
    struct Binding {
        QLineEdit *edit;
        std::function<QString &()> bound;
    };
    QFormLayout *m_form;
    std::vector<Binding> m_bindings;
};

// Sets the change flag of a field group (control:textShouldBeginEditing).
void setChangeFlag(EditState &edit, FieldGroup group);

// content in a frameless scroll area that resizes it (parent owns both).
QScrollArea *scrollable(QWidget *content, QWidget *parent);

// A read-only information line (selectable text, elided tooltips).
QLabel *infoLine(QWidget *parent);

// Shows texts[i] (also as its tooltip) on lines[i], as far as both reach.
void showLines(const QList<QLabel *> &lines, const QStringList &texts);

// The pane's row of columns, with the panes' margins and spacing.
QHBoxLayout *paneRow(QWidget *pane);

// A column of the given width holding layout, added to row.
void addFixedColumn(QBoxLayout *row, QLayout *layout, int width, QWidget *pane);
// A column between minWidth and maxWidth pixels holding layout, added to row with stretch.
void addColumn(QBoxLayout *row, QLayout *layout, int minWidth, int maxWidth, int stretch, QWidget *pane);

} // namespace tagmoor::gui
