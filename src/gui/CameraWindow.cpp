/*
 * Mirrors the controller's camera browser in a window of tiles, command buttons and a metadata
 * tree. The browser's changed signal leads to refreshFromState(), which updates the device lines,
 * the tiles and the buttons. In return, the tile selection is passed to the browser as row
 * numbers, which works because the tiles stand in the order of its items. Commands go to the
 * controller, and a finished download fills the metadata tree from the photo state.
 */
#include "gui/CameraWindow.h"

#include "app/AppDelegate.h"
#include "gui/WindowStyle.h"
#include "photos/CameraBrowser.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSet>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <functional>

namespace tagmoor::gui {

namespace {

constexpr int kCell = 85; // tile picture side, in points

// Adds one row per map entry, under parent or at the top level of the tree when parent is null. A
// nested map leaves its own value column empty and becomes child rows through recursion, to
// whatever depth the map has.
void addProperties(QTreeWidgetItem *parent, QTreeWidget *tree, const QVariantMap &map)
{
    for (auto it = map.begin(); it != map.end(); ++it) {
        auto *row = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
        row->setText(0, it.key());
        if (it.value().typeId() == QMetaType::QVariantMap) {
            addProperties(row, tree, it.value().toMap());
        } else if (it.value().typeId() == QMetaType::QVariantList) {
            // A list is shown in one cell: the values 1, 2 and 3 become "1, 2, 3".
            QStringList parts;
            for (const QVariant &part : it.value().toList())
                parts << part.toString();
            row->setText(1, parts.join(QStringLiteral(", ")));
        } else if (it.value().typeId() == QMetaType::QByteArray) {
            // Binary data is shown by its size, since the bytes have no readable text.
            row->setText(1, QStringLiteral("<%1 bytes>").arg(it.value().toByteArray().size()));
        } else {
            row->setText(1, it.value().toString());
        }
    }
}

// The picture centred on a square, so that every tile has the same shape.
QIcon tileIcon(const QImage &picture)
{
    // Twice the tile side, 170 pixels, so the icon has detail to spare on high-density screens. A
    // 400 x 200 picture is scaled to 170 x 85 and drawn at x 0, y 42.
    const int side = kCell * 2;
    QPixmap square(side, side);
    square.fill(Qt::transparent);
    // A record without a picture gets a fully transparent square, which keeps its place in the
    // grid.
    if (!picture.isNull()) {
        const QImage fitted = picture.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        QPainter painter(&square);
        painter.drawImage((side - fitted.width()) / 2, (side - fitted.height()) / 2, fitted);
    }
    return QIcon(square);
}

} // namespace

CameraWindow::CameraWindow(AppDelegate &app, QWidget *parent) : QWidget(parent, Qt::Window), m_app(app)
{
    setWindowTitle(tr("Camera"));
    setObjectName(QStringLiteral("cameraWindow"));
    setStyleSheet(windowStyleSheet() +
                  QStringLiteral("#cameraWindow { background: rgb(36,34,33); }"
                                 "QLabel#deviceName { color: white; font-size: 15px; font-weight: bold; }"
                                 "QLabel#deviceStatus { color: rgb(240,190,110); }"
                                 "QListWidget { background: rgb(63,58,57); color: white; border: none; padding: 6px; }"
                                 "QListWidget::item { color: white; }"
                                 "QListWidget::item:selected { background: rgb(52,96,168); color: white; border-radius: 4px; }"
                                 "QTreeWidget { background: rgb(22,21,20); color: white; border: 1px solid rgb(50,47,46); }"
                                 "QHeaderView::section { background: rgb(28,26,25); color: rgb(200,196,194); border: none;"
                                 "  padding: 3px 6px; }"));
    resize(1040, 640);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 12);
    m_device = new QLabel(this);
    m_device->setObjectName(QStringLiteral("deviceName"));
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("deviceStatus"));
    m_status->setWordWrap(true);
    column->addWidget(m_device);
    column->addWidget(m_status);

    auto *body = new QHBoxLayout();
    m_tiles = new QListWidget(this);
    m_tiles->setViewMode(QListView::IconMode);
    m_tiles->setIconSize(QSize(kCell, kCell));
    m_tiles->setGridSize(QSize(kCell + 36, kCell + 40));
    m_tiles->setSpacing(6);
    m_tiles->setResizeMode(QListView::Adjust);
    m_tiles->setMovement(QListView::Static);
    m_tiles->setUniformItemSizes(true);
    m_tiles->setWordWrap(false);
    m_tiles->setTextElideMode(Qt::ElideMiddle);
    m_tiles->setSelectionMode(QAbstractItemView::ExtendedSelection);
    body->addWidget(m_tiles, 3);

    auto *side = new QVBoxLayout();
    m_propertiesTitle = new QLabel(tr("View EXIF shows a photo's metadata here."), this);
    m_propertiesTitle->setObjectName(QStringLiteral("infoLine"));
    m_propertiesTitle->setWordWrap(true);
    m_properties = new QTreeWidget(this);
    m_properties->setColumnCount(2);
    m_properties->setHeaderLabels({tr("Property"), tr("Value")});
    m_properties->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    side->addWidget(m_propertiesTitle);
    side->addWidget(m_properties, 1);
    body->addLayout(side, 2);
    column->addLayout(body, 1);

    auto *buttons = new QHBoxLayout();
    struct Command {
        const char *title;
        std::function<void()> run;
    };
    // The order here is the order of the buttons. The titles also serve as keys: updateButtons()
    // looks the buttons up by the same translated text, so a renamed title has to be changed there
    // too.
    const Command commands[] = {
        {"Open Device", [this] { m_app.OpenDeviceAction(); }},
        {"Download", [this] { m_app.DownloadPhotoAction(selection()); }},
        {"Download and Edit", [this] { m_app.DownloadImportEditePhotoAction(selection()); }},
        {"View EXIF", [this] { m_app.ViewExifData(selection()); }},
        {"Delete", [this] { m_app.DeletePhotoAction(selection()); }},
    };
    for (const Command &command : commands) {
        auto *button = new QPushButton(tr(command.title), this);
        button->setObjectName(QStringLiteral("mediaButton"));
        // The function is copied into the slot because the command array is gone once the
        // constructor returns. The refresh afterwards shows the command's effect on the state.
        connect(button, &QPushButton::clicked, this, [this, run = command.run] {
            run();
            refreshFromState();
        });
        buttons->addWidget(button);
        m_buttons << button;
        // The gap after the first button sets the device command apart from those that work on the
        // selected photos.
        if (m_buttons.size() == 1)
            buttons->addSpacing(12);
    }
    buttons->addStretch(1);
    column->addLayout(buttons);

    CameraBrowser &browser = m_app.cameraBrowser();
    // Brings the window in line with the browser's visible flag, and calls show() or hide() just
    // when the two differ. The contents are refreshed in either case.
    connect(&browser, &CameraBrowser::changed, this, [this] {
        if (!m_app.cameraBrowser().windowVisible() && isVisible())
            hide();
        else if (m_app.cameraBrowser().windowVisible() && !isVisible())
            show();
        refreshFromState();
    });
    connect(&browser, &CameraBrowser::downloadFinished, this, [this] { showProperties(); });
    // The browser is told of the new selection before the buttons are updated, since their state
    // also depends on flags kept by the controller.
    connect(m_tiles, &QListWidget::itemSelectionChanged, this, [this] {
        m_app.cameraBrowser().setSelection(selection());
        updateButtons();
    });
    // Has to come last: it uses the labels, the tiles and the buttons made above.
    refreshFromState();
}

// Records the closing in the browser first. Otherwise its flag would still say visible, and the
// next change signal would show the window again.
void CameraWindow::closeEvent(QCloseEvent *event)
{
    m_app.cameraBrowser().setWindowVisible(false);
    QWidget::closeEvent(event);
}

// Compares with the translated text on the button, so callers pass the title through tr(). Returns
// null when no button has that title.
QPushButton *CameraWindow::button(const QString &title) const
{
    for (QPushButton *button : m_buttons)
        if (button->text() == title)
            return button;
    return nullptr;
}

// Row numbers in the order the selection model gives them, which need not be ascending. The list
// is empty when nothing is selected.
QList<int> CameraWindow::selection() const
{
    QList<int> rows;
    for (const QModelIndex &index : m_tiles->selectionModel()->selectedIndexes())
        rows << index.row();
    return rows;
}

void CameraWindow::refreshFromState()
{
    CameraBrowser &browser = m_app.cameraBrowser();
    const auto &device = browser.currentDevice();
    m_device->setText(device ? device->name() : tr("No camera or phone connected"));
    m_status->setText(device ? device->status() : QString());
    // An empty status line is hidden so that it takes no space above the tiles.
    m_status->setVisible(!m_status->text().isEmpty());

    const ItemList &items = browser.items();
    // The addresses serve as identities to compare with the last refresh. They are not
    // dereferenced, so an address left in m_shown from a removed record does no harm.
    QList<const void *> records;
    for (const IKImageItemPtr &record : items)
        records << record.get();
    // The tiles are rebuilt when a record was added, removed or moved. Otherwise they stay, which
    // keeps the selection and scroll position through changes such as a new thumbnail.
    if (records != m_shown) {
        // Rebuilt with the selection kept by record.
        QSet<const void *> selected;
        // The rows still refer to the old list, so they are translated through m_shown before the
        // tiles are cleared and m_shown is replaced. If the record in row 2 moves to row 5, its
        // tile there is selected again.
        for (int row : selection())
            if (row < m_shown.size())
                selected.insert(m_shown[row]);
        m_tiles->clear();
        // New tiles have no icon yet, so the remembered keys must go too, or the loop below would
        // skip them.
        m_icons.clear();
        for (const IKImageItemPtr &record : items) {
            auto *tile = new QListWidgetItem(record->fileName(), m_tiles);
            tile->setSelected(selected.contains(record.get()));
        }
        m_shown = records;
    }
    for (int row = 0; row < int(items.size()); ++row) {
        const QImage &picture = items[row]->fileImage();
        // The cache key changes with the image's contents, so an icon is scaled and drawn again
        // just for a new picture. A null image has key 0, so the default of -1 still lets a record
        // without a picture get its blank tile once.
        if (m_icons.value(records[row], -1) == picture.cacheKey())
            continue;
        m_icons.insert(records[row], picture.cacheKey());
        m_tiles->item(row)->setIcon(tileIcon(picture));
    }
    updateButtons();
}

// Opening needs just a connected device. The other commands need both the controller's permission
// flag and at least one selected tile.
void CameraWindow::updateButtons()
{
    const WindowState &window = m_app.windowState();
    const bool device = bool(m_app.cameraBrowser().currentDevice());
    const bool chosen = !m_tiles->selectedItems().isEmpty();
    button(tr("Open Device"))->setEnabled(device);
    button(tr("Download"))->setEnabled(window.downloadPhotoEnabled && chosen);
    button(tr("Download and Edit"))->setEnabled(window.downloadPhotoEnabled && chosen);
    button(tr("View EXIF"))->setEnabled(window.viewExifEnabled && chosen);
    button(tr("Delete"))->setEnabled(window.deletePhotoEnabled && chosen);
}

void CameraWindow::showProperties()
{
    const PhotoState &photo = m_app.photoState();
    // Without a chosen file the tree keeps the metadata it showed before.
    if (!photo.currentChooseFilePath)
        return;
    m_propertiesTitle->setText(photo.currentFileName);
    m_properties->clear();
    addProperties(nullptr, m_properties, photo.currentExifDictionary);
    // Opens the top-level groups and leaves deeper ones folded.
    m_properties->expandToDepth(0);
}

} // namespace tagmoor::gui
