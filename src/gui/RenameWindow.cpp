/*
 * Lets the user set up a batch rename, see its plan, run it and undo it. The widgets mirror state
 * that the controller owns: pushToState writes them out, pullFromState reads them back, and
 * refreshPreview asks the controller for a new plan. Changes that need a controller command run it
 * between the two copies, so the command sees the current input and the widgets show its result. A
 * run reports back through a progress handler that the window installs on construction and removes
 * on destruction.
 */
#include "gui/RenameWindow.h"

#include "app/AppDelegate.h"
#include "gui/PreviewTable.h"
#include "gui/WindowStyle.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tagmoor::gui {

namespace {

// Builds a combo box from a list in the controller's state, with the list's selected entry current
// from the start.
QComboBox *choiceBox(const ChoiceList &list, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->addItems(list.titles);
    box->setCurrentIndex(list.selected);
    return box;
}

} // namespace

RenameWindow::RenameWindow(AppDelegate &app, QList<int> rows, QWidget *parent)
    : QDialog(parent), m_app(app), m_rows(std::move(rows))
{
    setWindowTitle(tr("Rename"));
    setStyleSheet(dialogStyleSheet());
    setMinimumSize(720, 560);
    auto *column = new QVBoxLayout(this);

    m_customMode = new QRadioButton(tr("Rename media(s) by replacing filenames with custom text:"), this);
    column->addWidget(m_customMode);
    auto *customRow = new QHBoxLayout();
    customRow->setContentsMargins(24, 0, 0, 0);
    m_customText = new QLineEdit(this);
    m_customText->setPlaceholderText(tr("Trip"));
    m_numberCustom = new QCheckBox(tr("Start number at: 1"), this);
    customRow->addWidget(m_customText, 1);
    customRow->addWidget(m_numberCustom);
    column->addLayout(customRow);

    m_tagMode = new QRadioButton(tr("Rename media(s) with media metadata tag(s):"), this);
    column->addWidget(m_tagMode);
    auto *tagForm = new QFormLayout();
    tagForm->setContentsMargins(24, 0, 0, 0);
    m_template = new QLineEdit(this);
    tagForm->addRow(tr("Name:"), m_template);
    auto *insertRow = new QHBoxLayout();
    m_tags = choiceBox(m_app.windowState().renameTag, this);
    m_position = choiceBox(m_app.windowState().renameTagPosition, this);
    insertRow->addWidget(m_tags);
    insertRow->addWidget(new QLabel(tr("at"), this));
    insertRow->addWidget(m_position);
    insertRow->addStretch(1);
    tagForm->addRow(tr("Insert:"), insertRow);
    m_dateFormat = choiceBox(m_app.windowState().renameDateFormat, this);
    tagForm->addRow(tr("Camera date:"), m_dateFormat);
    auto *checks = new QHBoxLayout();
    m_keepName = new QCheckBox(tr("Keep existing file name text"), this);
    m_replaceInvalid = new QCheckBox(tr("Replace invalid characters with _"), this);
    m_numberTemplate = new QCheckBox(tr("Start number at: 1"), this);
    checks->addWidget(m_keepName);
    checks->addWidget(m_replaceInvalid);
    checks->addWidget(m_numberTemplate);
    checks->addStretch(1);
    tagForm->addRow(QString(), checks);
    column->addLayout(tagForm);

    m_preview = makePreviewTable({tr("Before"), tr("After")}, this);
    column->addWidget(m_preview, 1);
    m_summary = new QLabel(this);
    column->addWidget(m_summary);
    m_progress = new QProgressBar(this);
    // The bar and the Stop button take space only during a run; startRename shows them and
    // runProgressed hides them again.
    m_progress->setVisible(false);
    column->addWidget(m_progress);

    auto *buttons = new QHBoxLayout();
    m_undo = new QPushButton(tr("Undo Last Rename"), this);
    m_stop = new QPushButton(tr("Stop"), this);
    m_stop->setVisible(false);
    auto *cancel = new QPushButton(tr("Cancel"), this);
    m_rename = new QPushButton(tr("Rename"), this);
    m_rename->setDefault(true);
    buttons->addWidget(m_undo);
    buttons->addStretch(1);
    buttons->addWidget(m_stop);
    buttons->addWidget(cancel);
    buttons->addWidget(m_rename);
    column->addLayout(buttons);

    // Filling the widgets before the connections below are made means that the initial values
    // trigger no handler.
    pullFromState();
    // Shared handler for controls that need no controller command. It ignores the signals that
    // pullFromState causes, as those values have just come from the state.
    const auto changed = [this] {
        if (!m_pulling) {
            pushToState();
            refreshPreview();
        }
    };
    // Switching mode toggles both radio buttons, one off and one on; only the one turned on acts,
    // so the switch is handled once.
    connect(m_customMode, &QRadioButton::toggled, this, [this](bool on) {
        if (m_pulling || !on)
            return;
        // The text is taken before the command and written back after it, so what the user typed
        // stays whatever the command leaves in that field. pullFromState then shows the outcome.
        const QString text = m_customText->text();
        m_app.ClickRenamewithCustomtextAction();
        m_app.renameWindow().customNamelab = text;
        pullFromState();
        refreshPreview();
    });
    connect(m_tagMode, &QRadioButton::toggled, this, [this](bool on) {
        if (m_pulling || !on)
            return;
        // The command works on the state, not on the widgets, so the current input has to be there
        // before it runs; the pull afterwards shows what it changed.
        pushToState();
        m_app.ClickRenamewithMetadataAction();
        pullFromState();
        refreshPreview();
    });
    connect(m_keepName, &QCheckBox::toggled, this, [this] {
        if (m_pulling)
            return;
        pushToState();
        m_app.KeepExistingFileNameAction();
        pullFromState();
        refreshPreview();
    });
    // The activated signal comes only from a user's choice, and also when the current entry is
    // chosen again, so the same tag can be inserted twice in a row. Setting the index in
    // pullFromState does not raise it, which is why there is no m_pulling test here.
    connect(m_tags, &QComboBox::activated, this, [this](int index) {
        pushToState();
        // pushToState leaves the tag choice out, so the index is stored here, before the command
        // that relies on it.
        m_app.windowState().renameTag.selected = index;
        m_app.InsertPhotoTagsFileNameAction();
        pullFromState();
        refreshPreview();
    });
    for (QLineEdit *edit : {m_customText, m_template})
        connect(edit, &QLineEdit::textChanged, this, changed);
    for (QCheckBox *box : {m_numberCustom, m_replaceInvalid, m_numberTemplate})
        connect(box, &QCheckBox::toggled, this, changed);
    for (QComboBox *box : {m_position, m_dateFormat})
        connect(box, &QComboBox::currentIndexChanged, this, changed);
    connect(cancel, &QPushButton::clicked, this, [this] {
        m_app.CloseRenameWindowAction();
        reject();
    });
    connect(m_rename, &QPushButton::clicked, this, &RenameWindow::startRename);
    connect(m_undo, &QPushButton::clicked, this, &RenameWindow::undoLastRename);
    connect(m_stop, &QPushButton::clicked, this, [this] { m_app.StopRenameAction(); });
    // The handler captures this window, so it must not outlive it; the destructor replaces it with
    // an empty one.
    m_app.setRenameProgressHandler([this] { runProgressed(); });
    refreshPreview();
}

// After this, progress of a run that is still going no longer calls into the destroyed window.
RenameWindow::~RenameWindow() { m_app.setRenameProgressHandler({}); }

// Copies the controller's state into the widgets. Setting a widget emits its change signal, and
// m_pulling keeps the handlers quiet meanwhile. Without it the first setText would push every
// widget, including those not yet updated, into the state; as w and c are references, the
// following lines would then read the old values back.
void RenameWindow::pullFromState()
{
    m_pulling = true;
    const RenameWindowState &w = m_app.renameWindow();
    const WindowState &c = m_app.windowState();
    // The two buttons share a parent and so exclude each other: the checked one cannot be switched
    // off by itself, but is released when the other is switched on.
    m_customMode->setChecked(w.customerFileNameBtn);
    m_tagMode->setChecked(w.metaFileNameBtn);
    m_customText->setText(w.customNamelab);
    m_customText->setEnabled(w.customNameEnabled);
    m_numberCustom->setChecked(w.checkStartNumber);
    m_numberCustom->setEnabled(w.checkStartNumberEnabled);
    m_template->setText(w.filenameFormatstrlab);
    for (QWidget *tagControl : std::initializer_list<QWidget *>{m_template, m_tags, m_position, m_keepName,
                                                                 m_replaceInvalid, m_numberTemplate})
        tagControl->setEnabled(w.tagControlsEnabled);
    m_keepName->setChecked(w.keepFileNameBtn);
    m_replaceInvalid->setChecked(w.replaceInvaidStrBtn);
    m_numberTemplate->setChecked(w.seqNumBtn);
    m_tags->setCurrentIndex(c.renameTag.selected);
    m_position->setCurrentIndex(c.renameTagPosition.selected);
    m_dateFormat->setCurrentIndex(c.renameDateFormat.selected);
    // The date format needs both conditions: tag mode's controls enabled, and the state's own flag
    // for dates set.
    m_dateFormat->setEnabled(w.tagControlsEnabled && w.dateFormatEnabled);
    m_pulling = false;
}

// Copies the widgets into the controller's state. The mode buttons and the tag choice are left
// out, because their handlers pass them on separately; a new control without a handler of its own
// has to be added both here and in pullFromState.
void RenameWindow::pushToState()
{
    RenameWindowState &w = m_app.renameWindow();
    WindowState &c = m_app.windowState();
    w.customNamelab = m_customText->text();
    w.checkStartNumber = m_numberCustom->isChecked();
    w.filenameFormatstrlab = m_template->text();
    w.keepFileNameBtn = m_keepName->isChecked();
    w.replaceInvaidStrBtn = m_replaceInvalid->isChecked();
    w.seqNumBtn = m_numberTemplate->isChecked();
    c.renameTagPosition.selected = m_position->currentIndex();
    c.renameDateFormat.selected = m_dateFormat->currentIndex();
}

// Asks the controller for the plan of the selected rows and shows one table row per step. A step
// with an error shows the error in place of the new name, and one that neither fails nor moves is
// greyed. For five steps of which three move and one is refused, the line reads "3 of 5 file(s)
// get a new name; 1 cannot be renamed".
void RenameWindow::refreshPreview()
{
    const batch::RenamePlan plan = m_app.renamePreview(m_rows);
    // The rows must exist before setPlanRow puts items into them; this also drops rows left over
    // from a longer plan.
    m_preview->setRowCount(int(plan.size()));
    int moving = 0, refused = 0;
    for (int i = 0; i < plan.size(); ++i) {
        const batch::RenameStep &step = plan[i];
        const bool refusedStep = !step.error.isEmpty();
        setPlanRow(m_preview, i,
                   {QFileInfo(step.from).fileName(), refusedStep ? step.error : QFileInfo(step.to).fileName()},
                   refusedStep, !refusedStep && !step.moves());
        refused += refusedStep;
        moving += step.moves();
    }
    m_summary->setText(tr("%1 of %2 file(s) get a new name").arg(moving).arg(plan.size())
                       + (refused ? tr("; %1 cannot be renamed").arg(refused) : QString()));
    // Edits made during a run come through here too, so the running test keeps them from enabling
    // the button again.
    m_rename->setEnabled(moving > 0 && !m_app.renameRun().running());
}

// Hands the current input to the controller and starts the run. If the controller returns false,
// the window stays as it was, with no progress bar and the buttons unchanged.
void RenameWindow::startRename()
{
    pushToState();
    if (!m_app.SaveChangesRenameWindowAction(m_rows))
        return;
    // The total is read after the command has accepted the rows, so it belongs to this run and not
    // to an earlier one.
    m_progress->setRange(0, m_app.renameRun().total);
    m_progress->setValue(0);
    m_progress->setVisible(true);
    m_stop->setVisible(true);
    m_rename->setEnabled(false);
    m_undo->setEnabled(false);
}

// Called by the controller as the run advances. While it is running only the bar moves; the call
// that finds it ended puts the controls back and goes through the report.
void RenameWindow::runProgressed()
{
    const RenameRunState &run = m_app.renameRun();
    m_progress->setValue(run.done);
    if (run.running())
        return;
    m_progress->setVisible(false);
    m_stop->setVisible(false);
    // Only Undo is enabled here. Whether Rename becomes available again is decided by
    // refreshPreview at the end, from the new plan.
    m_undo->setEnabled(true);
    int failed = 0, moved = 0;
    QStringList reasons;
    for (const batch::RenameOutcome &o : run.lastReport.outcomes) {
        // Moved and ok are separate flags of an outcome, so the two counts are kept independently
        // and need not add up to the number of files.
        moved += o.moved;
        if (!o.ok) {
            ++failed;
            reasons << QFileInfo(o.from).fileName() + QStringLiteral(": ") + o.error;
        }
    }
    m_summary->setText(tr("%1 file(s) renamed").arg(moved) + (failed ? tr(", %1 failed").arg(failed) : QString())
                       + (run.lastReport.stopped ? tr(" (stopped)") : QString()));
    if (failed)
        QMessageBox::warning(this, tr("Some files were not renamed"), reasons.join(u'\n'));
    pullFromState();
    refreshPreview();
}

// Undoes the last run through the controller and goes through the result of each step. Failures do
// not stop the loop; their reasons are gathered into a single warning. The plan is then made anew,
// since restored names change what the current settings would do.
void RenameWindow::undoLastRename()
{
    const QList<batch::UndoStep> steps = m_app.UndoLastRenameAction();
    QStringList refused;
    int restored = 0;
    for (const batch::UndoStep &step : steps) {
        if (step.ok())
            ++restored;
        else
            refused << QFileInfo(step.from).fileName() + QStringLiteral(": ") + step.error;
    }
    m_summary->setText(steps.isEmpty() ? tr("Nothing to undo") : tr("%1 file(s) got their names back").arg(restored));
    if (!refused.isEmpty())
        QMessageBox::warning(this, tr("Some files keep their new names"), refused.join(u'\n'));
    refreshPreview();
}

} // namespace tagmoor::gui
