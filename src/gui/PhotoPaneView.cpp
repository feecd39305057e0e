/*
 * Builds the photo side's widgets and keeps them in step with the photo pane state held by the
 * application object. Data goes one way: a click or a selection calls a command on that object,
 * the command changes the state, and refresh() copies the state into the widgets. run() ties those
 * two steps together, while reload() is for changes to the photo list itself, since it also
 * rebuilds the tiles and the selection. The state's revision number decides whether the costlier
 * parts are filled again.
 */
#include "gui/PhotoPaneView.h"

#include "app/AppDelegate.h"
#include "gui/GpsDialog.h"
#include "gui/InfoGrid.h"
#include "gui/MapArea.h"
#include "gui/MapWindow.h"
#include "gui/MultiDateWindow.h"
#include "gui/PhotoBrowserModel.h"
#include "gui/PhotoDateWindow.h"
#include "gui/PhotoEditPanel.h"
#include "photos/PhotoRemovals.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QListView>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <utility>

namespace tagmoor::gui {

using photos::PhotoField;

namespace {

// Copies a property tree into the widget depth first, one row per node. A null parent means the
// top level, which is how refresh() starts it; the recursive calls pass the row just made. Rows
// belong to their parent row or to the tree, so clearing the tree frees them.
void addNodes(QTreeWidgetItem *parent, QTreeWidget *tree, const photos::PropertyTree &nodes)
{
    for (const photos::PropertyNode &node : nodes) {
        auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
        item->setText(0, node.key);
        item->setText(1, node.val);
        // The full value stays readable as a tooltip when the column is too narrow for it.
        item->setToolTip(1, node.val);
        addNodes(item, tree, node.children);
    }
}

QToolButton *toolButton(const QString &text, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setText(text);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setAutoRaise(true);
    return button;
}

// The constructor takes the grid's labels from this list and refresh() takes the values from it,
// so label and value stay paired by position. Adding or moving a field here changes both together.
const PhotoField kInfoLines[] = {PhotoField::Name, PhotoField::FileSize, PhotoField::PixelSize,
                                 PhotoField::Model, PhotoField::CreationDate, PhotoField::DigitizedDate};

} // namespace

// Builds the widgets from top to bottom, then the panel, dialogs and map window, and fills them
// with reload() as the last step. refresh() uses nearly all of these members without null checks,
// so a new member it touches must be created before that final call.
PhotoPaneView::PhotoPaneView(AppDelegate &app, QWidget *overlayHost, QWidget *parent)
    : QWidget(parent), m_app(app), m_overlayHost(overlayHost)
{
    setObjectName(QStringLiteral("photoPaneView"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    // Tool row: add, clear, edit and the photo menu.
    auto *tools = new QHBoxLayout();
    tools->setSpacing(2);
    QToolButton *add = toolButton(tr("Add…"), this);
    QToolButton *clear = toolButton(tr("Clear"), this);
    QToolButton *edit = toolButton(tr("Edit"), this);
    QToolButton *photo = toolButton(tr("Photo"), this);
    auto *clearMenu = new QMenu(clear);
    // Clearing changes the list of photos, so both clear actions call reload() and not run(): the
    // tiles have to be rebuilt, and reload() ends in a refresh() anyway.
    clearMenu->addAction(tr("Clear Selected"), this, [this] {
        m_app.ClearSelectedLeftPhotos();
        reload();
    });
    clearMenu->addAction(tr("Clear All"), this, [this] {
        m_app.ClearLeftPhotos();
        reload();
    });
    clear->setMenu(clearMenu);
    clear->setPopupMode(QToolButton::InstantPopup);
    auto *photoMenu = new QMenu(photo);
    // QT_TR_NOOP only marks the titles for translation; the lookup happens when tr(title) runs in
    // the loop below. A new removal needs just one more row here.
    const std::pair<photos::PhotoRemoval, const char *> removals[] = {
        {photos::PhotoRemoval::Iptc, QT_TR_NOOP("Remove IPTC")},
        {photos::PhotoRemoval::Exif, QT_TR_NOOP("Remove Exif")},
        {photos::PhotoRemoval::Gps, QT_TR_NOOP("Remove GPS")},
        {photos::PhotoRemoval::ExifAndGps, QT_TR_NOOP("Remove Exif and GPS")},
        {photos::PhotoRemoval::All, QT_TR_NOOP("Remove All Metadata")},
    };
    // The removal is copied into the action's lambda because the loop variable is gone by the time
    // of a click. The inner lambda may capture by reference, since run() calls it before
    // returning.
    for (const auto &[removal, title] : removals)
        photoMenu->addAction(tr(title), this, [this, removal = removal] { run([&] { m_app.removePhotoMetadata(removal); }); });
    photoMenu->addSeparator();
    photoMenu->addAction(tr("Show Map"), this, [this] { run([this] { m_app.ShowMapAction(); }); });
    photoMenu->addAction(tr("Edit GPS…"), this, [this] { run([this] { m_app.EditeGPSExifDataPhoto(); }); });
    photoMenu->addAction(tr("Add GPS…"), this, [this] { run([this] { m_app.AddGPSExifDataPhoto(); }); });
    photoMenu->addAction(tr("Change Date…"), this, [this] {
        // run() finishes before the flag is read, so the test sees what this command has just set.
        // The exchange also puts the flag back to false, so one request opens the batch window
        // once and a later click starts clean.
        run([this] { m_app.ChangeDateExifFromPhoto(); });
        // Two or more photos go to the batch date window.
        if (std::exchange(m_app.photoPane().dateWindow.multiVisible, false)) {
            MultiDateWindow(m_app, {}, true, window()).exec();
            // The batch window works outside run(), so its changes have to be shown here after the
            // modal exec() returns.
            refresh();
        }
    });
    photoMenu->addSeparator();
    QMenu *lists = photoMenu->addMenu(tr("Property Lists"));
    // Pairs a menu title with a pointer to the member function that carries it out, so one loop
    // can build the actions. Each function must take no arguments and return a QString to fit this
    // table.
    const std::pair<const char *, QString (AppDelegate::*)()> exports[] = {
        {QT_TR_NOOP("Export TIFF Data"), &AppDelegate::ExportTIFFtoPlistAction},
        {QT_TR_NOOP("Export EXIF Data"), &AppDelegate::ExportExiftoPlistAction},
        {QT_TR_NOOP("Export EXIF and TIFF Data"), &AppDelegate::ExportExifAndIiFFDataToPlist},
        {QT_TR_NOOP("Export EXIF and GPS Data"), &AppDelegate::ExportExifAndGPSDataToPlist},
        {QT_TR_NOOP("Export All Metadata"), &AppDelegate::WriteExifDataToPlist},
        {QT_TR_NOOP("Export Current Photo"), &AppDelegate::WriteSelectedItemsExifDataToPlist},
        {QT_TR_NOOP("Save Edit Panel as Template"), &AppDelegate::ExportTemplateDataToPlist},
    };
    for (const auto &[title, command] : exports)
        lists->addAction(tr(title), this, [this, command = command] { run([&] { (m_app.*command)(); }); });
    lists->addSeparator();
    // The import commands return a QStringList where the exports return a QString. Their member
    // pointer types therefore differ, and they need a table of their own.
    const std::pair<const char *, QStringList (AppDelegate::*)()> imports[] = {
        {QT_TR_NOOP("Import TIFF Data…"), &AppDelegate::ImportTIFFtoPlistAction},
        {QT_TR_NOOP("Import EXIF Data…"), &AppDelegate::ImportExiFtoPlistAction},
        {QT_TR_NOOP("Import EXIF and TIFF Data…"), &AppDelegate::ImportExiFAndTiffPlistAction},
        {QT_TR_NOOP("Import EXIF and GPS Data…"), &AppDelegate::ImportExiFAndGPSPlistAction},
        {QT_TR_NOOP("Import All Metadata…"), &AppDelegate::ImportMetaDataPlistAction},
        {QT_TR_NOOP("Apply Template…"), &AppDelegate::ImportTemplateDataPlistAction},
    };
    for (const auto &[title, command] : imports)
        lists->addAction(tr(title), this, [this, command = command] { run([&] { (m_app.*command)(); }); });
    photoMenu->addSeparator();
    photoMenu->addAction(tr("Add Date Stamp"), this, [this] { run([this] { m_app.AddDateOnPhotoAction(m_app.stampSettings()); }); });
    photo->setMenu(photoMenu);
    photo->setPopupMode(QToolButton::InstantPopup);
    // The command may add photos, so the tiles are rebuilt after it. The refresh() inside reload()
    // then skips the info lines, map and tree if the revision has not moved since run() showed it.
    connect(add, &QToolButton::clicked, this, [this] {
        run([this] { m_app.OpenComputerFoldertoImportAction(); });
        reload();
    });
    // One button opens and closes the panel, judged by the state's flag at the time of the click.
    // The slide itself comes from follow(), which run() reaches through refresh().
    connect(edit, &QToolButton::clicked, this, [this] {
        run([this] { m_app.photoPane().editPanelOpen ? m_app.HideEditViewAction() : m_app.StartEditViewAction(); });
    });
    for (QToolButton *button : {add, clear, edit, photo})
        tools->addWidget(button);
    tools->addStretch(1);
    column->addLayout(tools);

    // The browser: square tiles of 85 pixels with their titles.
    m_model = new PhotoBrowserModel(app, this);
    m_browser = new QListView(this);
    m_browser->setObjectName(QStringLiteral("photoBrowser"));
    m_browser->setViewMode(QListView::IconMode);
    m_browser->setIconSize(QSize(PhotoBrowserModel::kTileSide, PhotoBrowserModel::kTileSide));
    // The grid cell is larger than the icon to leave room for the title: with tiles of 85 pixels a
    // cell is 97 wide and 111 high.
    m_browser->setGridSize(QSize(PhotoBrowserModel::kTileSide + 12, PhotoBrowserModel::kTileSide + 26));
    m_browser->setUniformItemSizes(true);
    m_browser->setResizeMode(QListView::Adjust);
    m_browser->setMovement(QListView::Static);
    m_browser->setWrapping(true);
    m_browser->setWordWrap(false);
    m_browser->setTextElideMode(Qt::ElideMiddle);
    m_browser->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_browser->setStyleSheet(QStringLiteral("QListView#photoBrowser { background: rgb(63,58,57); border: none; color: rgb(225,221,219); }"));
    m_browser->setSpacing(4);
    m_browser->setModel(m_model);
    // Must come after setModel(), because that call gives the view a new selection model and a
    // connection to an earlier one would not hear the user's selection.
    connect(m_browser->selectionModel(), &QItemSelectionModel::selectionChanged, this, &PhotoPaneView::selectionChanged);
    connect(m_browser, &QListView::doubleClicked, this, [this](const QModelIndex &index) {
        run([&] { m_app.imageBrowserCellWasDoubleClickedAtIndex(index.row()); });
    });
    column->addWidget(m_browser, 3);

    // Below: info lines with the small map, and the metadata tree.
    m_tabs = new QTabWidget(this);
    auto *info = new QWidget(m_tabs);
    auto *infoColumn = new QVBoxLayout(info);
    infoColumn->setContentsMargins(6, 6, 6, 6);
    QStringList labels;
    for (PhotoField field : kInfoLines)
        labels << tr(photos::photoFieldInfo(field).label);
    m_info = new InfoGrid(labels, info);
    infoColumn->addWidget(m_info);
    m_map = new MapArea(info);
    m_map->setMinimumHeight(140);
    infoColumn->addWidget(m_map, 1);
    infoColumn->addStretch(0);
    m_tabs->addTab(info, tr("Info"));
    m_tree = new QTreeWidget(m_tabs);
    m_tree->setObjectName(QStringLiteral("metadataTree"));
    m_tree->setColumnCount(2);
    m_tree->setHeaderLabels({tr("Property"), tr("Value")});
    m_tree->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_tree->setStyleSheet(QStringLiteral("QTreeWidget#metadataTree { color: white; background: rgb(48,44,43); }"));
    m_tabs->addTab(m_tree, tr("Metadata"));
    column->addWidget(m_tabs, 4);

    // The panel is a child of the overlay host and not of this view, so it can slide over the
    // whole host and is not hidden along with this view.
    m_editPanel = new PhotoEditPanel(app, overlayHost);
    // The panel and the dialogs run their commands themselves, without run(), and report
    // afterwards; these connections supply the refresh that run() would have done.
    connect(m_editPanel, &PhotoEditPanel::commandRan, this, &PhotoPaneView::refresh);
    connect(m_editPanel, &PhotoEditPanel::gpsDialogRequested, this, [this](bool addition) {
        run([this, addition] { addition ? m_app.AddGPSExifDataPhoto() : m_app.EditeGPSExifDataPhoto(); });
    });
    // Installed after the panel exists, because eventFilter() uses the panel as soon as the host
    // is resized.
    overlayHost->installEventFilter(this);
    m_gpsDialog = new GpsDialog(app, window());
    connect(m_gpsDialog, &GpsDialog::commandRan, this, &PhotoPaneView::refresh);
    m_dateWindow = new PhotoDateWindow(app, window());
    connect(m_dateWindow, &PhotoDateWindow::commandRan, this, &PhotoPaneView::refresh);
    m_mapWindow = new MapWindow(app, this);
    reload();
}

// Calls the command at once and then refreshes, so callers may hand in lambdas that refer to their
// own locals. The tiles are not rebuilt here; a command that changes the photo list needs reload()
// as well.
void PhotoPaneView::run(const std::function<void()> &command)
{
    command();
    refresh();
}

// The order matters: the model is reloaded first, because the selected rows in the state refer to
// the new list and their indexes must come from it.
void PhotoPaneView::reload()
{
    m_model->reload();
    // The browser shows the pane's selection (a drop selects the first entry).
    QItemSelectionModel *selection = m_browser->selectionModel();
    // Without the block, clearing and selecting would call selectionChanged(), which would send
    // half-built selections back to the state that is being read here. It lasts until the function
    // returns, so it also covers refresh() and listChanged().
    const QSignalBlocker block(selection);
    selection->clearSelection();
    for (int row : m_app.photoPane().selection)
        selection->select(m_model->index(row), QItemSelectionModel::Select);
    refresh();
    emit listChanged();
}

void PhotoPaneView::selectionChanged()
{
    QList<int> rows;
    for (const QModelIndex &index : m_browser->selectionModel()->selectedIndexes())
        rows << index.row();
    // The selection model promises no order, so the rows are sorted before they are handed on:
    // picking row 5 and then row 2 gives 2, 5.
    std::sort(rows.begin(), rows.end());
    run([&] { m_app.imageBrowserSelectionDidChange(rows); });
}

// Brings the view, panel, dialogs and map window in line with the state. It changes no selection
// and rebuilds no tiles.
void PhotoPaneView::refresh()
{
    const photos::PhotoPaneState &pane = m_app.photoPane();
    // The whole view disappears while there are no photos and comes back with the first one.
    setVisible(!m_app.localPhotoItemArray().empty());
    // Refilling the tree would lose its expanded rows and scroll position, so it happens only when
    // the revision differs from the one last shown. Code that changes the fields, map or tree must
    // therefore change the revision too, or the old values stay on screen. The shown revision
    // starts at -1, so a first revision of 0 is drawn.
    if (pane.revision != m_shownRevision) {
        m_shownRevision = pane.revision;
        QStringList lines;
        for (PhotoField field : kInfoLines)
            lines << pane.fields[field];
        m_info->setLines(lines);
        m_map->setVisible(pane.map.visible);
        // The region and pins are passed on only for a visible map; a hidden one keeps its old
        // region until it is shown again.
        if (pane.map.visible) {
            std::vector<MapArea::Pin> pins;
            for (const photos::MapPin &pin : pane.map.pins)
                pins.push_back({pin.latitude, pin.longitude});
            m_map->setRegion(pane.map.latitude, pane.map.longitude, pane.map.latitudeSpan, pane.map.longitudeSpan, pins);
        }
        m_tree->clear();
        addNodes(nullptr, m_tree, pane.tree);
        m_editPanel->refresh();
    }
    // These run whatever the revision is, so opening or closing the panel or a window takes effect
    // even if the photo's data did not change.
    m_editPanel->follow();
    m_gpsDialog->refresh();
    m_dateWindow->refresh();
    m_mapWindow->refresh();
}

// Lets the panel take its place again when the host changes size. The event is only observed, and
// the base class result is returned so that the host still handles its own resize.
bool PhotoPaneView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_overlayHost && event->type() == QEvent::Resize)
        m_editPanel->follow();
    return QWidget::eventFilter(watched, event);
}

} // namespace tagmoor::gui
