/*
 * Shows what each sidecar of a chosen folder would write, then runs the import on a worker thread
 * and shows what came of it. Choosing a folder leads to preview, which fills the table and enables
 * writing only if something is planned. startImport plans the same folder again to settle unsaved
 * edits, then starts the thread; its finished signal brings the results back to the GUI thread and
 * the same table. A non-null m_worker marks a run in progress, and closing, destruction and a
 * second start all depend on it.
 */
#include "gui/XmpImportWindow.h"

#include "app/AppDelegate.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tagmoor::gui {

namespace {

// Only the values the sidecar carries are listed. The title is tested for null, not for empty, so
// a sidecar with an empty title still shows a title entry.
QString valuesText(const batch::SidecarValues &v)
{
    QStringList parts;
    if (!v.title.isNull())
        parts << QObject::tr("title %1").arg(v.title);
    if (v.hasPosition())
        parts << QObject::tr("%1, %2").arg(batch::coordinateText(*v.latitude), batch::coordinateText(*v.longitude));
    if (v.date)
        parts << batch::sidecarDateText(*v.date);
    return parts.join(QStringLiteral(" · "));
}

QString outcomeText(const batch::XmpImportEntry &e)
{
    switch (e.outcome) {
    case batch::XmpImportEntry::Outcome::Planned: return QObject::tr("will be written");
    case batch::XmpImportEntry::Outcome::Written: return QObject::tr("written");
    case batch::XmpImportEntry::Outcome::Skipped: return QObject::tr("skipped: %1").arg(e.reason);
    case batch::XmpImportEntry::Outcome::Failed: return QObject::tr("failed: %1").arg(e.reason);
    }
    // Reached only by a value outside the enumerators; with no default case, a compiler can warn
    // when a new outcome is not handled above.
    return {};
}

} // namespace

XmpImportWindow::XmpImportWindow(AppDelegate &app, QWidget *parent) : QDialog(parent), m_app(app)
{
    setWindowTitle(tr("Import XMP Sidecars"));
    resize(860, 420);
    auto *column = new QVBoxLayout(this);
    auto *intro = new QLabel(tr("The title, position and date of each XMP sidecar replace those of the video "
                                "of the same name beside it. Each video is checked before it is replaced."),
                             this);
    intro->setWordWrap(true);
    column->addWidget(intro);
    auto *row = new QHBoxLayout();
    m_folder = new QLineEdit(this);
    m_folder->setReadOnly(true);
    m_folder->setPlaceholderText(tr("No folder chosen"));
    m_choose = new QPushButton(tr("Choose Folder…"), this);
    row->addWidget(m_folder, 1);
    row->addWidget(m_choose);
    column->addLayout(row);
    m_entries = new QTreeWidget(this);
    m_entries->setRootIsDecorated(false);
    m_entries->setHeaderLabels({tr("Sidecar"), tr("Video"), tr("Values"), tr("Outcome")});
    m_entries->header()->setStretchLastSection(true);
    m_entries->setColumnWidth(0, 170);
    m_entries->setColumnWidth(1, 150);
    m_entries->setColumnWidth(2, 300);
    column->addWidget(m_entries, 1);
    auto *bottom = new QHBoxLayout();
    m_summary = new QLabel(this);
    m_busy = new QProgressBar(this);
    // An equal minimum and maximum of 0 makes the bar a moving busy indicator, as no count of
    // finished videos is reported here.
    m_busy->setRange(0, 0);
    m_busy->setMaximumWidth(140);
    m_busy->setVisible(false);
    m_write = new QPushButton(tr("Write into Videos"), this);
    m_write->setEnabled(false);
    m_close = new QPushButton(tr("Close"), this);
    bottom->addWidget(m_summary, 1);
    bottom->addWidget(m_busy);
    bottom->addWidget(m_write);
    bottom->addWidget(m_close);
    column->addLayout(bottom);

    connect(m_choose, &QPushButton::clicked, this, &XmpImportWindow::chooseFolder);
    connect(m_write, &QPushButton::clicked, this, &XmpImportWindow::startImport);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
}

XmpImportWindow::~XmpImportWindow()
{
    // The run writes the user's videos: it is let finish, never cut off. Its
    // end hands the replaced records to the main thread, which is served meanwhile.
    if (!m_worker)
        return;
    // Without this, the events served below could deliver the worker's finished signal to a window
    // already being destroyed, and its handler would clear m_worker under the loop.
    disconnect(m_worker, nullptr, this, nullptr);
    // wait gives up after 20 ms and returns false while the thread still runs, so waiting
    // alternates with serving events. A plain wait would deadlock if the worker needs the main
    // thread. User input is held back so that no click starts anything new meanwhile.
    while (!m_worker->wait(20))
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    delete m_worker;
}

// setRunning disables only the Close button; Escape and the window's own close button still arrive
// here, so the check has to be made again.
void XmpImportWindow::reject()
{
    if (!isRunning())
        QDialog::reject();
}

void XmpImportWindow::chooseFolder()
{
    OpenPanelRequest request;
    request.title = tr("Choose a xmp folder to open.");
    request.chooseFiles = false;
    request.chooseFolders = true;
    const QStringList chosen = m_app.services().openPanel.choose(request);
    // A cancelled choice gives an empty list and leaves the shown folder and plan as they were.
    if (!chosen.isEmpty())
        preview(chosen.first());
}

void XmpImportWindow::preview(const QString &folder)
{
    m_folder->setText(folder);
    const QList<batch::XmpImportEntry> entries = m_app.previewXmpImport({folder});
    showEntries(entries);
    const batch::XmpImportSummary summary = batch::summarize(entries);
    // Whatever is not skipped counts as planned: five entries with two skipped read as three to
    // write. The plural form follows this number through %n, while %1 takes the skipped count.
    const int planned = int(entries.size()) - summary.skipped;
    m_summary->setText(tr("%n video(s) to write, %1 skipped", nullptr, planned).arg(summary.skipped));
    m_write->setEnabled(planned > 0);
}

// Serves both the plan and the results, replacing all rows. The tree owns its items, so clear also
// deletes them. The tooltips carry full paths and the whole outcome, which the columns may cut
// short.
void XmpImportWindow::showEntries(const QList<batch::XmpImportEntry> &entries)
{
    m_entries->clear();
    for (const batch::XmpImportEntry &e : entries) {
        auto *item = new QTreeWidgetItem(m_entries, {QFileInfo(e.sidecar).fileName(),
                                                     e.video.isEmpty() ? tr("(none)") : QFileInfo(e.video).fileName(),
                                                     valuesText(e.values), outcomeText(e)});
        item->setToolTip(0, e.sidecar);
        item->setToolTip(1, e.video);
        item->setToolTip(3, outcomeText(e));
    }
}

void XmpImportWindow::setRunning(bool running)
{
    m_busy->setVisible(running);
    m_choose->setEnabled(!running);
    // Disabled in both directions: after a run the button stays off until a new preview finds
    // something to write, so the same results cannot be written again by a second click.
    m_write->setEnabled(false);
    m_close->setEnabled(!running);
}

void XmpImportWindow::startImport()
{
    // A call during a run, or before any folder was previewed, does nothing.
    if (m_worker || m_folder->text().isEmpty())
        return;
    const QString folder = m_folder->text();
    // The plan is made anew, because files or edits may have changed since the preview was shown.
    // A false answer stops here, before the window's state has been touched.
    if (!m_app.resolveUnsavedEditsBeforeXmpImport(m_app.previewXmpImport({folder})))
        return;
    setRunning(true);
    m_summary->setText(tr("Writing…"));
    // Shared by the worker, which fills the list, and the handler, which reads it only after the
    // thread has finished, so no lock is needed. The worker captures the app and not the window.
    auto results = std::make_shared<QList<batch::XmpImportEntry>>();
    AppDelegate *app = &m_app;
    m_worker = QThread::create([app, folder, results] { *results = app->ScnXmpPhotosItemThreader({folder}); });
    // The window as context object makes the handler run on the GUI thread. m_worker is cleared
    // before finished is emitted, so receivers already see isRunning() as false and may start
    // another run.
    connect(m_worker, &QThread::finished, this, [this, results] {
        m_worker->deleteLater();
        m_worker = nullptr;
        setRunning(false);
        showEntries(*results);
        m_summary->setText(batch::summarize(*results).text());
        emit finished();
    });
    m_worker->start();
}

} // namespace tagmoor::gui
