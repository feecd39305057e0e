/*
 * Builds the frameless main window and ties its parts to the controller, m_app. The constructor
 * lays out header, photo side, media list and status bar, then registers handlers through which
 * the controller asks for the command context, reports results, opens button menus and reloads the
 * photos; the destructor clears them again. Commands draw their input from context(), and results
 * are displayed by showResult(). Selection and list changes lead to updateEnabled(), while
 * preference changes go through refreshFromState(). Whether the window may close is left to the
 * controller.
 */
#include "gui/MainWindow.h"

#include "app/AppDelegate.h"
#include "app/OnlineSettings.h"
#include "app/CountText.h"
#include "app/UpdateChecker.h"
#include "gui/AboutDialog.h"
#include "gui/CommandActions.h"
#include "gui/MediaView.h"
#include "gui/MenuBar.h"
#include "gui/MetadataActions.h"
#include "gui/MultiDateWindow.h"
#include "gui/PRButton.h"
#include "gui/PRClosedButton.h"
#include "gui/PRDragTableView.h"
#include "gui/PhotoDropArea.h"
#include "gui/PhotoPaneView.h"
#include "gui/TileSource.h"
#include "gui/PreferenceDialog.h"
#include "gui/QMHeaderView.h"
#include "gui/RenameWindow.h"
#include "gui/UpdateWindow.h"
#include "gui/WindowStyle.h"
#include "gui/XmpImportWindow.h"

#include <QCloseEvent>
#include <QDir>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QScreen>
#include <QSizeGrip>
#include <QStatusBar>
#include <QVBoxLayout>

namespace tagmoor::gui {

namespace {
constexpr int kMessageMs = 8000;
} // namespace

MainWindow::MainWindow(AppDelegate &app, QWidget *parent)
    : QMainWindow(parent, Qt::Window | Qt::FramelessWindowHint), m_app(app)
{
    setWindowTitle(QStringLiteral("Tagmoor"));
    setMinimumSize(720, 460);
    // Room for every column title and a full pane; never larger than the screen.
    QSize size(1280, 820);
    // On a screen with 1024 x 768 usable pixels the limit is 963 x 722, so the wished 1280 x 820
    // shrinks to that. Without a primary screen the wished size stands.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size() * 0.94);
    resize(size.expandedTo(minimumSize()));

    auto *central = new QWidget(this);
    auto *column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // On the central widget only: dialogs keep their own look.
    central->setStyleSheet(windowStyleSheet());

    m_header = new QMHeaderView(central);
    m_header->setTitle(windowTitle());
    column->addWidget(m_header);

    // Left: the photo side; right: the media list. Both start with their drop hints.
    auto *body = new QWidget(central);
    auto *row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_photoPane = new PhotoDropArea(m_app, body);
    m_photoPane->setFixedWidth(280);
    row->addWidget(m_photoPane);
    configureMapTiles();
    m_photoView = new PhotoPaneView(m_app, central, m_photoPane);
    m_photoPane->column()->addWidget(m_photoView, 1);

    auto *mediaPane = new QWidget(body);
    auto *mediaColumn = new QVBoxLayout(mediaPane);
    mediaColumn->setContentsMargins(16, 12, 16, 8);
    m_media = new MediaView(m_app, mediaPane);
    mediaColumn->addWidget(m_media, 1);
    auto *footer = new QHBoxLayout();
    m_storageLabel = new QLabel(mediaPane);
    m_storageLabel->setStyleSheet(QStringLiteral("color: rgb(120,116,115); font-size: 11px;"));
    m_storageLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // A long path gives way to the buttons (the tooltip has it whole).
    m_storageLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    footer->addWidget(m_storageLabel, 1);
    auto *metadata = new MetadataActions(m_app, mediaPane);
    footer->addWidget(metadata);
    // The frameless window has no system border to drag, so this grip takes over resizing; the
    // status bar's own grip is switched off below.
    footer->addWidget(new QSizeGrip(mediaPane), 0, Qt::AlignBottom | Qt::AlignRight);
    mediaColumn->addLayout(footer);
    row->addWidget(mediaPane, 1);
    column->addWidget(body, 1);
    setCentralWidget(central);

    // Made now so that the first message does not shift the layout; light text on the black window.
    statusBar()->setSizeGripEnabled(false);
    statusBar()->setStyleSheet(QStringLiteral("QStatusBar { color: rgb(200,196,194); font-size: 11px; }"
                                              "QStatusBar[failed=\"true\"] { color: rgb(255,150,130); }"));
    m_cameraProgress = new QProgressBar(this);
    m_cameraProgress->setRange(0, 0); // busy
    m_cameraProgress->setMaximumWidth(120);
    m_cameraProgress->setMaximumHeight(12);
    m_cameraProgress->setToolTip(tr("Working with the camera…"));
    m_cameraProgress->setVisible(false);
    statusBar()->addPermanentWidget(m_cameraProgress);

    // Commands: one action each, in the menu bar and in the buttons' menus.
    m_actions = new CommandActions(m_app, [this] { return context(); }, this);
    m_menuBar = new MenuBar(*m_actions, m_header);
    m_header->setMenuBar(m_menuBar);
    // These commands open a window or act on the table, so their handlers live here. They ask
    // context() when the command runs, not now, which gives the rename and date windows the rows
    // selected at that moment.
    m_actions->setWindowHandler(QStringLiteral("ShowPreferenceSetting"), [this] { showPreferences(); });
    m_actions->setWindowHandler(QStringLiteral("ClickAbout"), [this] { showAbout(); });
    m_actions->setWindowHandler(QStringLiteral("WriteXMPMetadataToPhotosAction"), [this] {
        XmpImportWindow window(m_app, this);
        window.exec();
        m_media->refreshPanes(); // the edits may have been settled before the run
    });
    m_actions->setWindowHandler(QStringLiteral("selectAll"), [this] { m_media->table()->selectAll(); });
    m_actions->setWindowHandler(QStringLiteral("ShowRenameWindowAction"),
                                [this] { RenameWindow(m_app, context().mediaRows, this).exec(); });
    m_actions->setWindowHandler(QStringLiteral("EditvideofileDateInfoAction"),
                                [this] { MultiDateWindow(m_app, context().mediaRows, false, this).exec(); });
    // Sets the first state by hand, since the signals below report later changes. The widgets must
    // exist by now, because the buttons are looked up by name in the window's tree.
    updateEnabled();
    // MediaView has already given the table its model. Setting another model later would bring a
    // new selection model, and this connection would stay with the old one.
    connect(m_media->table()->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &MainWindow::updateEnabled);
    // A model reset clears the selection without a selectionChanged signal, and new rows can turn
    // an empty list into one that the list-wide buttons work on.
    connect(m_media->table()->model(), &QAbstractItemModel::modelReset, this, &MainWindow::updateEnabled);
    connect(m_media->table()->model(), &QAbstractItemModel::rowsInserted, this, &MainWindow::updateEnabled);

    // Replaces the provider that MediaView set in its constructor, which knows the table alone;
    // this one adds the photo side. It must therefore come after MediaView is created.
    m_app.setCommandContextProvider([this] { return context(); });
    m_app.setStatusHandler([this](const CommandResult &result) {
        showResult(result);
        // A save, a discard or a removal may have settled the pane's edits.
        m_media->refreshEditMarker();
        m_photoPane->refresh(); // commands add and take off photos
    });
    m_app.setMenuPopUpHandler([this](const MenuPopUp &popUp) { popUpMenu(popUp); });
    m_app.setPhotoBrowserReloadHandler([this] {
        m_photoPane->refresh();
        m_photoView->reload();
    });
    connect(m_photoView, &PhotoPaneView::listChanged, m_photoPane, &PhotoDropArea::refresh);
    m_app.setCameraProgressHandler([this](bool visible) { m_cameraProgress->setVisible(visible); });
    connect(&m_app.updateChecker(), &UpdateChecker::finished, this, &MainWindow::showUpdateOutcome);

    connect(metadata, &MetadataActions::reported, this, &MainWindow::showResult);
    connect(m_media, &MediaView::statusMessage, this,
            [this](const QString &message) { showResult(CommandResult::done(message)); });
    connect(&m_app.media(), &library::MediaLibrary::importsFinished, this, [this] {
        // Counts the whole list, not the files just added: three files imported into a list of ten
        // report 13.
        const int rows = m_media->table()->model()->rowCount();
        showResult(CommandResult::done(tr("Import finished: %1 in the list").arg(countText(rows, tr("file"), tr("files")))));
    });

    connect(m_header->closeButton(), &QAbstractButton::clicked, this, [this] {
        m_app.notifications().post(
            {notification::closeButtonMouseDown, QStringLiteral("closeButton"), {}});
    });
    connect(m_header->minimiseButton(), &QAbstractButton::clicked, this, &QWidget::showMinimized);
    connect(m_header->zoomButton(), &QAbstractButton::clicked, this,
            [this] { isMaximized() ? showNormal() : showMaximized(); });
}

// The body runs before the child widgets are destroyed, so the handlers are gone while the panes
// they use still exist. Signal connections with this window as receiver need no such step: Qt
// drops them with the object.
MainWindow::~MainWindow()
{
    // The controller outlives the window: nothing may call back into it.
    m_app.setCommandContextProvider({});
    m_app.setStatusHandler({});
    m_app.setMenuPopUpHandler({});
    m_app.setPhotoBrowserReloadHandler({});
    m_app.setCameraProgressHandler({});
}

CommandContext MainWindow::context() const
{
    CommandContext context = m_media->context();
    const ItemList &items = m_app.localPhotoItemArray();
    for (int row : m_app.photoPane().selection)
        if (row >= 0 && size_t(row) < items.size())
            context.photoPaths << items[size_t(row)]->filePath();
    context.deviceOpen = m_app.windowState().deletePhotoEnabled;
    for (int row : m_app.photoPane().selection)
        if (size_t(row) < m_app.localPhotoItemArray().size())
            context.photoPaths << m_app.localPhotoItemArray()[size_t(row)]->filePath();
    return context;
}

void MainWindow::showResult(const CommandResult &result)
{
    // An empty message leaves the current text and its colour as they are.
    if (result.message.isEmpty())
        return;
    const bool failed = result.outcome == CommandResult::Outcome::Failed;
    statusBar()->setProperty("failed", failed);
    // The style sheet picks the colour by the failed property, and Qt does not re-evaluate such
    // selectors when a property changes. Without this pair a failure would keep the colour of the
    // message before it.
    statusBar()->style()->unpolish(statusBar());
    statusBar()->style()->polish(statusBar());
    statusBar()->showMessage(failed ? tr("Failed: %1").arg(result.message) : result.message, failed ? 0 : kMessageMs);
}

void MainWindow::updateEnabled()
{
    m_actions->updateEnabled();
    // Buttons over the selection or the list are enabled only when there is one.
    const CommandContext now = context();
    // Two buttons need a selected row, the other two a list that is not empty. With five rows and
    // none selected, SaveMediaChangesBtn and videoBatchEditBtn are off while extractMetaBtn and
    // remoMetaDataLocalBtn are on.
    const struct {
        const char *button;
        bool enabled;
    } buttons[] = {
        {"SaveMediaChangesBtn", !now.mediaRows.isEmpty()},
        {"videoBatchEditBtn", !now.mediaRows.isEmpty()},
        {"extractMetaBtn", now.mediaRowCount > 0},
        {"remoMetaDataLocalBtn", now.mediaRowCount > 0},
    };
    for (const auto &b : buttons)
        if (auto *button = findChild<PRButton *>(QLatin1String(b.button)))
            button->setEnabled(b.enabled);
}

void MainWindow::configureMapTiles()
{
    // The tile server and its switch of the preferences' online settings.
    const OnlineSettings online = OnlineSettings::load(m_app.services().defaults);
    TileSource::shared().configure(online.mapTileUrl, online.mapTilesEnabled);
}

void MainWindow::refreshFromState()
{
    configureMapTiles();
    m_storageLabel->setText(tr("Storage folder: %1").arg(QDir::toNativeSeparators(m_app.storagelocation())));
    m_storageLabel->setToolTip(QDir::toNativeSeparators(m_app.storagelocation()));
    m_header->closeButton()->setProperty("image", m_app.windowState().closeButtonImage);
    m_photoPane->refresh();
    updateEnabled();
}

void MainWindow::popUpMenu(const MenuPopUp &popUp)
{
    QMenu *menu = m_actions->buttonMenu(popUp.menu);
    auto *button = findChild<PRButton *>(popUp.button);
    if (!menu || !button)
        return;
    // Opens below the button's lower left corner: with a height of 24 and a menuDrop of 4 the menu
    // starts 28 pixels under the button's top. popup() returns at once, without waiting for a
    // choice.
    menu->popup(button->mapToGlobal(QPoint(0, button->height() + popUp.menuDrop)));
}

void MainWindow::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), Qt::black);
}

// A quarter of the width within limits: 1280 gives 320, 800 gives 200 and is raised to 220, 1600
// gives 400 and is cut to 380. The constructor's resize() does not reach this before m_photoPane
// is set, because Qt holds back a hidden widget's resize event until it is shown.
void MainWindow::resizeEvent(QResizeEvent *event)
{
    // The photo side gives the media side room on a small window.
    m_photoPane->setFixedWidth(std::clamp(width() / 4, 220, 380));
    QMainWindow::resizeEvent(event);
}

void MainWindow::showPreferences()
{
    PreferenceDialog dialog(m_app, this);
    dialog.exec();
    refreshFromState();
}

void MainWindow::showAbout()
{
    AboutDialog dialog(m_app, this);
    dialog.exec();
}

void MainWindow::showUpdateOutcome(const UpdateOutcome &outcome)
{
    const UpdateWindowState &state = m_app.updateWindow();
    // A new version is reported even when the user did not ask for the check; the other outcomes
    // stay out of the status bar unless the user asked.
    if (outcome.kind == UpdateOutcome::Kind::UpdateAvailable)
        showResult(CommandResult::done(state.newVersionLine));
    else if (outcome.kind == UpdateOutcome::Kind::UpToDate && outcome.userAsked)
        showResult(CommandResult::done(tr("Tagmoor is up to date")));
    else if (outcome.userAsked)
        showResult(CommandResult::failed(tr("Could not check for updates: %1").arg(outcome.error)));
    // The window follows the controller's flags, not the outcome above. The first flag set wins,
    // in the order update, no update, failure; with none set no window opens.
    UpdateWindow::Kind kind;
    if (state.updateVisible)
        kind = UpdateWindow::Kind::Update;
    else if (state.noUpdateVisible)
        kind = UpdateWindow::Kind::NoUpdate;
    else if (state.failureVisible)
        kind = UpdateWindow::Kind::Failure;
    else
        return;
    // On the heap because open() returns while the window is still up; WA_DeleteOnClose then frees
    // it.
    auto *window = new UpdateWindow(m_app, kind, this);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->open(); // window-modal, the check's answer comes while the loop runs
}

// While quitting, the first test settles it and windowShouldClose() is not called. Otherwise the
// controller's answer decides, and ignore() keeps the window open.
void MainWindow::closeEvent(QCloseEvent *event)
{
    // The quit already decided closes the window as it ends the program.
    if (m_app.isQuitting() || m_app.windowShouldClose())
        event->accept();
    else
        event->ignore();
}

} // namespace tagmoor::gui
