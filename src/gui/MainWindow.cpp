#include "gui/MainWindow.h"

#include "app/AppDelegate.h"
#include "gui/MediaView.h"
#include "gui/MetadataActions.h"
#include "gui/PRDragTableView.h"
#include "gui/PRClosedButton.h"
#include "gui/PreferenceDialog.h"
#include "gui/QMHeaderView.h"
#include "gui/WindowStyle.h"

#include <QCloseEvent>
#include <QPushButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QShortcut>
#include <QItemSelectionModel>
#include <QSizeGrip>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace tagmoor::gui {

namespace {

QLabel *hint(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: rgb(150,146,145); font-size: 13px;"));
    return label;
}

} // namespace

MainWindow::MainWindow(AppDelegate &app, QWidget *parent)
    : QMainWindow(parent, Qt::Window | Qt::FramelessWindowHint), m_app(app)
{
    setWindowTitle(QStringLiteral("Tagmoor"));
    setMinimumSize(720, 460);
    // Room for every column title and a full pane; never larger than the screen.
    QSize size(1280, 820);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size() * 0.94);
    resize(size.expandedTo(minimumSize()));

    auto *central = new QWidget(this);
    auto *column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // On the central widget only: dialogs keep the desktop's own look.
    central->setStyleSheet(windowStyleSheet());

    m_header = new QMHeaderView(central);
    m_header->setTitle(windowTitle());
    column->addWidget(m_header);

    // Left: the photo side; right: the media list. Both start with their drop hints.
    auto *body = new QWidget(central);
    auto *row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto *photoPane = m_photoPane = new QWidget(body);
    photoPane->setObjectName(QStringLiteral("photoPane"));
    photoPane->setFixedWidth(280);
    photoPane->setStyleSheet(QStringLiteral("#photoPane { background: rgb(63,58,57); }"));
    auto *photoColumn = new QVBoxLayout(photoPane);
    photoColumn->addWidget(hint(tr("Drop photos or videos here"), photoPane));
    row->addWidget(photoPane);

    auto *mediaPane = new QWidget(body);
    auto *mediaColumn = new QVBoxLayout(mediaPane);
    mediaColumn->setContentsMargins(16, 12, 16, 8);
    m_media = new MediaView(m_app, mediaPane);
    mediaColumn->addWidget(m_media, 1);
    auto *footer = new QHBoxLayout();
    m_storageLabel = new QLabel(mediaPane);
    m_storageLabel->setStyleSheet(QStringLiteral("color: rgb(120,116,115); font-size: 11px;"));
    m_storageLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    footer->addWidget(m_storageLabel, 1);
    // Save button and metadata menu over the media table's selected rows.
    auto *metadata = new MetadataActions(m_app, [this] {
        QList<int> rows;
        if (QItemSelectionModel *selection = m_media->table()->selectionModel())
            for (const QModelIndex &index : selection->selectedRows())
                rows << index.row();
        std::sort(rows.begin(), rows.end());
        return rows;
    }, mediaPane);
    // Made up front (the layout does not jump at the first message), light on the black window.
    // Made now so that the first message does not shift the layout; light text on the black window.
    statusBar()->setSizeGripEnabled(false);
    statusBar()->setStyleSheet(QStringLiteral("QStatusBar { color: rgb(200,196,194); font-size: 11px; }"));
    connect(metadata, &MetadataActions::outputWritten, this,
            [this](const QString &path) { statusBar()->showMessage(tr("Saved to %1").arg(path), 8000); });
    footer->addWidget(metadata);
    connect(metadata->saveButton(), &QPushButton::clicked, m_media, &MediaView::refreshEditMarker);
    connect(m_media, &MediaView::statusMessage, this,
            [this](const QString &message) { statusBar()->showMessage(message, 8000); });
    footer->addWidget(new QSizeGrip(mediaPane), 0, Qt::AlignBottom | Qt::AlignRight);
    mediaColumn->addLayout(footer);
    row->addWidget(mediaPane, 1);
    column->addWidget(body, 1);
    setCentralWidget(central);

    connect(m_header->closeButton(), &QAbstractButton::clicked, this, [this] {
        m_app.notifications().post(
            {notification::closeButtonMouseDown, QStringLiteral("closeButton"), {}});
    });
    connect(m_header->minimiseButton(), &QAbstractButton::clicked, this, &QWidget::showMinimized);
    connect(m_header->zoomButton(), &QAbstractButton::clicked, this,
            [this] { isMaximized() ? showNormal() : showMaximized(); });
    connect(m_header->preferencesButton(), &QToolButton::clicked, this, &MainWindow::showPreferences);
    auto *prefs = new QShortcut(QKeySequence::Preferences, this);
    connect(prefs, &QShortcut::activated, this, &MainWindow::showPreferences);
    // Ctrl+Q itself: some platform themes give the standard Quit key no binding.
    auto *quit = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), this);
    quit->setObjectName(QStringLiteral("quitShortcut"));
    connect(quit, &QShortcut::activated, this, [this] { m_app.CloseTheMainWindow(); });
}

void MainWindow::refreshFromState()
{
    m_storageLabel->setText(tr("Storage folder: %1").arg(m_app.storagelocation()));
    m_header->closeButton()->setProperty("image", m_app.windowState().closeButtonImage);
}

void MainWindow::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), Qt::black);
}

void MainWindow::resizeEvent(QResizeEvent *event)
{
    // The photo side gives the media side room on a small window.
    m_photoPane->setFixedWidth(std::clamp(width() / 5, 200, 280));
    QMainWindow::resizeEvent(event);
}

void MainWindow::showPreferences()
{
    PreferenceDialog dialog(m_app, this);
    dialog.exec();
    refreshFromState();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // The quit already decided closes the window as it ends the program.
    if (m_app.isQuitting() || m_app.windowShouldClose())
        event->accept();
    else
        event->ignore();
}

} // namespace tagmoor::gui
