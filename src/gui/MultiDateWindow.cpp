/*
 * Collects one batch date change and shows its outcome before anything is written. The constructor
 * fills the widgets from the MultiDateWindowState held by AppDelegate; after that, edits go the
 * other way, with pushToState copying the widgets into that state and refreshPreview asking
 * AppDelegate for a plan. The push must come first, as the plan call is not handed the widgets'
 * contents. Save pushes once more, has AppDelegate do the writing and puts the results in the same
 * table.
 */
#include "gui/MultiDateWindow.h"

#include "app/AppDelegate.h"
#include "gui/PreviewTable.h"
#include "gui/WindowStyle.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tagmoor::gui {

MultiDateWindow::MultiDateWindow(AppDelegate &app, QList<int> rows, bool forPhotos, QWidget *parent)
    : QDialog(parent), m_app(app), m_rows(std::move(rows)), m_forPhotos(forPhotos)
{
    setWindowTitle(tr("Change Dates"));
    setStyleSheet(dialogStyleSheet());
    setMinimumSize(680, 560);
    const MultiDateWindowState &w = m_app.multiDateWindow();
    auto *column = new QVBoxLayout(this);

    column->addWidget(new QLabel(tr("Set the date of every file (YYYY:MM:DD HH:MM:SS or YYYY-MM-DD HH:MM:SS):"), this));
    auto *setRow = new QHBoxLayout();
    m_setText = new QLineEdit(w.mutSetDatelab, this);
    m_setText->setPlaceholderText(w.mutSetDatePlaceholder);
    m_step = new QCheckBox(tr("then add for each next file"), this);
    m_step->setChecked(w.AddDateNumBtn);
    m_stepSize = new QLineEdit(w.AddDateNumlab, this);
    m_stepSize->setMaximumWidth(60);
    m_unit = new QComboBox(this);
    m_unit->addItems(m_app.windowState().dateShiftUnit.titles);
    m_unit->setCurrentIndex(m_app.windowState().dateShiftUnit.selected);
    setRow->addWidget(m_setText, 1);
    setRow->addWidget(m_step);
    setRow->addWidget(m_stepSize);
    setRow->addWidget(m_unit);
    column->addLayout(setRow);

    column->addWidget(new QLabel(tr("Or, with the date above empty, shift each file's own date:"), this));
    auto *shiftRow = new QHBoxLayout();
    m_add = new QRadioButton(tr("Add Time"), this);
    m_subtract = new QRadioButton(tr("Subtract Time"), this);
    m_add->setChecked(w.AddTimeBtn);
    m_subtract->setChecked(w.RemoveTimeBtn);
    shiftRow->addWidget(m_add);
    shiftRow->addWidget(m_subtract);
    const QStringList units = {tr("Years"), tr("Months"), tr("Days"), tr("Hours"), tr("Minutes"), tr("Seconds")};
    // Position is the unit: amounts 0 to 5 are years, months, days, hours, minutes and seconds,
    // and pushToState writes them back in this order. A new unit needs the loop bounds, the titles
    // and the state's list changed together.
    for (int i = 0; i < 6; ++i) {
        shiftRow->addWidget(new QLabel(units[i], this));
        auto *amount = new QLineEdit(w.amounts.value(i), this);
        amount->setMaximumWidth(56);
        amount->setPlaceholderText(QStringLiteral("0"));
        m_amounts << amount;
        shiftRow->addWidget(amount);
    }
    shiftRow->addStretch(1);
    column->addLayout(shiftRow);

    // A window for media rows leaves m_afterOriginal and m_exifDates null, which is why
    // pushToState tests them.
    if (m_forPhotos) {
        auto *sampleRow = new QHBoxLayout();
        auto *choose = new QPushButton(tr("Choose Sample Photo…"), this);
        m_sample = new QLabel(this);
        m_afterOriginal = new QLineEdit(this);
        m_afterOriginal->setPlaceholderText(tr("its correct date"));
        sampleRow->addWidget(choose);
        sampleRow->addWidget(m_sample, 1);
        sampleRow->addWidget(m_afterOriginal);
        column->addLayout(sampleRow);
        connect(choose, &QPushButton::clicked, this, &MultiDateWindow::chooseSample);
        connect(m_afterOriginal, &QLineEdit::textChanged, this, [this] {
            pushToState();
            refreshPreview();
        });
        // Not wired to the preview: a toggle reaches the state with the next push, at the latest
        // the one in save().
        m_exifDates = new QCheckBox(tr("Also change each photo's own EXIF capture dates"), this);
        m_exifDates->setChecked(w.photoExifDates);
        column->addWidget(m_exifDates);
    }

    m_preview = makePreviewTable({tr("File"), tr("Before"), tr("After")}, this);
    column->addWidget(m_preview, 1);
    m_summary = new QLabel(this);
    column->addWidget(m_summary);

    auto *buttons = new QHBoxLayout();
    buttons->addStretch(1);
    auto *cancel = new QPushButton(tr("Cancel"), this);
    auto *saveButton = new QPushButton(tr("Save"), this);
    saveButton->setDefault(true);
    buttons->addWidget(cancel);
    buttons->addWidget(saveButton);
    column->addLayout(buttons);

    const auto changed = [this] {
        pushToState();
        refreshPreview();
    };
    // Connected after the fields got their first values, so filling them does not push a
    // half-built form. The list holds eight edits: the date, the step size and the six amounts.
    for (QLineEdit *edit : QList<QLineEdit *>{m_setText, m_stepSize} + m_amounts)
        connect(edit, &QLineEdit::textChanged, this, changed);
    connect(m_step, &QCheckBox::toggled, this, changed);
    connect(m_unit, &QComboBox::currentIndexChanged, this, changed);
    // The radio buttons share a parent, so Qt keeps them exclusive: picking Subtract switches a
    // checked Add off, and one handler serves both. The direction is not part of pushToState, so
    // the click action has to run before changed() rebuilds the plan.
    connect(m_add, &QRadioButton::toggled, this, [this, changed](bool on) {
        on ? m_app.ClickAddTimeAction() : m_app.ClickRemoveTimeAction();
        changed();
    });
    connect(cancel, &QPushButton::clicked, this, [this] {
        m_app.ClickMutiDateChangedCancelAction();
        reject();
    });
    connect(saveButton, &QPushButton::clicked, this, &MultiDateWindow::save);
    refreshPreview();
}

// Copies the form into the controller's state. Indexing amounts needs its six entries to be there
// already.
void MultiDateWindow::pushToState()
{
    MultiDateWindowState &w = m_app.multiDateWindow();
    w.mutSetDatelab = m_setText->text();
    w.AddDateNumBtn = m_step->isChecked();
    w.AddDateNumlab = m_stepSize->text();
    m_app.windowState().dateShiftUnit.selected = m_unit->currentIndex();
    for (int i = 0; i < 6; ++i)
        w.amounts[i] = m_amounts[i]->text();
    if (m_exifDates)
        w.photoExifDates = m_exifDates->isChecked();
    // The corrected date belongs to a chosen sample; until there is one, text typed here stays in
    // the field.
    if (w.sample && m_afterOriginal)
        w.sample->afterOriginal = m_afterOriginal->text();
}

void MultiDateWindow::refreshPreview()
{
    const batch::DatePlan plan = m_forPhotos ? m_app.photoDatePlan() : m_app.mediaDatePlan(m_rows);
    // Just the summary changes, so the table keeps the rows of the last valid plan.
    if (plan.invalid) {
        m_summary->setText(tr("Invalid date format"));
        return;
    }
    m_preview->setRowCount(int(plan.items.size()));
    int dated = 0;
    for (int i = 0; i < plan.items.size(); ++i) {
        const batch::DateAssignment &a = plan.items[i];
        // A file without a new date keeps its row, with the reason in the After column, and is
        // left out of the count: three files with one error give "2 of 3".
        setPlanRow(m_preview, i, {QFileInfo(a.file).fileName(), a.from, a.ok() ? a.to : a.error}, !a.ok());
        dated += a.ok();
    }
    m_summary->setText(tr("%1 of %2 file(s) get a new date").arg(dated).arg(plan.items.size()));
}

void MultiDateWindow::chooseSample()
{
    const QString path = QFileDialog::getOpenFileName(this, tr("Please select one photo to change the date."));
    if (path.isEmpty())
        return;
    m_app.openPanelDidEnd3({path});
    const auto &sample = m_app.multiDateWindow().sample;
    if (sample)
        m_sample->setText(QFileInfo(sample->path).fileName() + QStringLiteral(": ") + sample->beforeOriginal);
    // Pushed after the controller has been given the file, so a date already typed goes into the
    // new sample before the plan is made.
    pushToState();
    refreshPreview();
}

void MultiDateWindow::save()
{
    pushToState();
    const QList<batch::DateResult> results =
        m_forPhotos ? m_app.ClickMutiCreatedDateChangedSaveAction() : m_app.ClickMutiDateChangedSaveAction(m_rows);
    // An empty result alone does not end the method here: the state must also still mark the
    // window as visible.
    if (results.isEmpty() && m_app.multiDateWindow().visible)
        return; // the alert was shown; the window stays
    // The results replace the plan's rows, and the dialog is not closed here.
    m_preview->setRowCount(int(results.size()));
    int written = 0;
    for (int i = 0; i < results.size(); ++i) {
        const batch::DateResult &r = results[i];
        setPlanRow(m_preview, i, {QFileInfo(r.file).fileName(), r.from, r.ok ? r.to : r.error}, !r.ok);
        written += r.ok;
    }
    m_summary->setText(tr("%1 of %2 file(s) written to the storage folder").arg(written).arg(results.size()));
}

} // namespace tagmoor::gui
