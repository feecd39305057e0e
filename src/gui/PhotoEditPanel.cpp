/*
 * An editing panel that slides in from the right over its parent. Typing goes straight into the
 * app's photo pane state, and refresh() copies that state back into the line edits. The buttons
 * call the app and then emit commandRan, or ask for the GPS dialog; none of them moves the panel.
 * That is left to follow(), which compares the state's editPanelOpen with m_open and starts the
 * slide when they differ.
 */
#include "gui/PhotoEditPanel.h"

#include "app/AppDelegate.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QVBoxLayout>

namespace tagmoor::gui {

using photos::PhotoField;

namespace {
constexpr int kLeftEdge = 500;
constexpr int kTop = 25; // below the header band
}

PhotoEditPanel::PhotoEditPanel(AppDelegate &app, QWidget *parent)
    : QWidget(parent), m_app(app), m_slide(new QPropertyAnimation(this, "geometry", this))
{
    setObjectName(QStringLiteral("photoEditPanel"));
    setAutoFillBackground(false);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 14, 20, 14);
    auto *title = new QLabel(tr("Edit photo metadata"), this);
    title->setStyleSheet(QStringLiteral("font-size: 15px; font-weight: 600; color: rgb(235,232,230);"));
    column->addWidget(title);
    auto *form = new QFormLayout();
    form->setLabelAlignment(Qt::AlignRight);
    for (const photos::PhotoFieldInfo &info : photos::photoFieldTable()) {
        if (!info.editable)
            continue;
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(info.outlet));
        // Indexed by the field's enum value. Fields that aren't editable get no line edit, and
        // refresh() relies on their entries being null.
        m_edits[size_t(info.field)] = edit;
        const PhotoField field = info.field;
        // textEdited fires for typing but not for setText(), so refresh() neither writes back to
        // the state nor marks an edit. field is captured by value because info ends with the loop.
        connect(edit, &QLineEdit::textEdited, this, [this, field](const QString &text) {
            m_app.photoPane().fields[field] = text;
            // Title and artist are in the basic group; the panel's other fields set no flag.
            if (field == PhotoField::Title || field == PhotoField::Artist)
                m_app.editState().basicInfoChange = true;
        });
        form->addRow(tr(info.label), edit);
    }
    column->addLayout(form);
    column->addStretch(1);
    // Templates: fill the fields from one (Apply then writes them), or save them as one.
    auto *templates = new QHBoxLayout();
    auto *fillTemplate = new QPushButton(tr("Fill from Template…"), this);
    fillTemplate->setObjectName(QStringLiteral("fillTemplateBtn"));
    auto *saveTemplate = new QPushButton(tr("Save as Template"), this);
    saveTemplate->setObjectName(QStringLiteral("editTemplateBtn"));
    templates->addWidget(fillTemplate);
    templates->addWidget(saveTemplate);
    templates->addStretch(1);
    column->addLayout(templates);
    connect(fillTemplate, &QPushButton::clicked, this, [this] {
        m_app.ChooseTemplateForEditPanel();
        // The line edits don't watch the state, so they are reloaded after the app call.
        refresh();
        emit commandRan();
    });
    connect(saveTemplate, &QPushButton::clicked, this, [this] {
        m_app.ExportTemplateDataToPlist();
        emit commandRan();
    });
    auto *buttons = new QHBoxLayout();
    auto *editGps = new QPushButton(tr("Edit GPS…"), this);
    auto *addGps = new QPushButton(tr("Add GPS…"), this);
    auto *apply = new QPushButton(tr("Apply"), this);
    apply->setObjectName(QStringLiteral("editApplyBtn"));
    auto *hide = new QPushButton(tr("Hide"), this);
    buttons->addWidget(editGps);
    buttons->addWidget(addGps);
    buttons->addStretch(1);
    buttons->addWidget(apply);
    buttons->addWidget(hide);
    column->addLayout(buttons);
    connect(editGps, &QPushButton::clicked, this, [this] { emit gpsDialogRequested(false); });
    connect(addGps, &QPushButton::clicked, this, [this] { emit gpsDialogRequested(true); });
    connect(apply, &QPushButton::clicked, this, [this] {
        m_app.ClickApplyChangeAction();
        emit commandRan();
    });
    connect(hide, &QPushButton::clicked, this, [this] {
        m_app.HideEditViewAction();
        emit commandRan();
    });
    m_slide->setDuration(200);
    // Hiding waits for the end of the slide out; after a slide in m_open is true and the panel
    // stays. The call is qualified because the local button named hide would otherwise be found
    // first.
    connect(m_slide, &QPropertyAnimation::finished, this, [this] {
        if (!m_open)
            QWidget::hide();
    });
    QWidget::hide();
}

void PhotoEditPanel::refresh()
{
    const photos::PhotoFields &fields = m_app.photoPane().fields;
    // Equal texts are skipped because setText() moves the cursor to the end and clears the undo
    // history.
    for (const photos::PhotoFieldInfo &info : photos::photoFieldTable())
        if (QLineEdit *edit = m_edits[size_t(info.field)]; edit && edit->text() != fields[info.field])
            edit->setText(fields[info.field]);
}

QRect PhotoEditPanel::shownGeometry() const
{
    const QWidget *host = parentWidget();
    // Starts at 500 but moves left to keep 360 pixels of width. A host 1000 wide gives left 500;
    // 700 gives 340; below 360 the panel starts at 0 and takes the full width. Needs a parent
    // widget.
    const int left = std::min(kLeftEdge, std::max(0, host->width() - 360));
    return {left, kTop, host->width() - left, host->height() - kTop};
}

void PhotoEditPanel::follow()
{
    const bool open = m_app.photoPane().editPanelOpen;
    // No change of state means no slide; an open panel is just fitted to the host's present size,
    // so this can be called after a resize.
    if (open == m_open) {
        if (open)
            setGeometry(shownGeometry());
        return;
    }
    m_open = open;
    const QRect shown = shownGeometry();
    // The same rectangle with its left edge on the host's right edge: for a host 1000 wide, x goes
    // from 500 to 1000.
    const QRect away = shown.translated(parentWidget()->width() - shown.left(), 0);
    m_slide->stop();
    // Closing starts from wherever the panel is now, so closing halfway through a slide in doesn't
    // make it jump.
    m_slide->setStartValue(open ? away : geometry());
    m_slide->setEndValue(open ? shown : away);
    if (open) {
        refresh();
        // Placed outside the host before it is shown, so it doesn't flash at its old position.
        setGeometry(away);
        QWidget::show();
        raise();
    }
    m_slide->start();
}

void PhotoEditPanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(44, 40, 39));
    p.setPen(QColor(90, 84, 82));
    p.drawLine(rect().topLeft(), rect().bottomLeft());
}

} // namespace tagmoor::gui
