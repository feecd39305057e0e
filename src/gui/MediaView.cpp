/*
 * Shows the media list with its toolbar above and, below it, the detail pane for the selection. A
 * selection change goes to the controller, which may refuse it; the library's paneFilled signal
 * brings the audio or video pane forward. The panes draw on the controller's state, so code that
 * may change or discard edits calls refreshPanes() or refreshEditMarker() afterwards. During an
 * import the table's own updates are held back and a timer repaints it until importsFinished.
 */
#include "gui/MediaView.h"

#include "app/AppDelegate.h"
#include "gui/AudioPaneView.h"
#include "gui/Icons.h"
#include "gui/PRButton.h"
#include "gui/PRDragImageView.h"
#include "gui/PRDragTableView.h"
#include "gui/PSHeadTableCell.h"
#include "gui/VideoPaneView.h"
#include "gui/VideoToolsBar.h"
#include "library/ThumbnailCache.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QMimeDatabase>
#include <QPainter>
#include <QProgressBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace tagmoor::gui {

namespace {

constexpr int kThumbnailPixels = 32;  // 16 points at twice the density

// The file's kind icon from the icon theme, else a small drawn badge.
QImage kindIcon(const QString &path)
{
    static QMimeDatabase mimes;
    // Goes by the file name alone without opening the file, so it is cheap even for large media.
    const QMimeType type = mimes.mimeTypeForFile(path, QMimeDatabase::MatchExtension);
    // Tries the type's own icon, then its generic one. If the theme has neither, the icon is null
    // and a badge is drawn: an orange one with a note for audio, a blue one with a play triangle
    // for other types.
    QIcon icon = QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName()));
    if (!icon.isNull())
        return icon.pixmap(kThumbnailPixels, kThumbnailPixels).toImage();
    QImage image(kThumbnailPixels, kThumbnailPixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const bool audio = type.name().startsWith(QLatin1String("audio/"));
    p.setBrush(audio ? QColor(210, 120, 60) : QColor(70, 130, 200));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(3, 3, 26, 26), 6, 6);
    p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap));
    if (audio) {
        p.drawLine(QPointF(19, 9), QPointF(19, 20));
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(15, 21), 4, 3);
    } else {
        QPolygonF play({QPointF(12, 9), QPointF(23, 16), QPointF(12, 23)});
        p.setBrush(Qt::white);
        p.drawPolygon(play);
    }
    return image;
}

QToolButton *toolButton(const QString &text, const QString &tip, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setText(text);
    b->setToolTip(tip);
    b->setObjectName(QStringLiteral("mediaButton"));
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

} // namespace

MediaView::MediaView(AppDelegate &app, QWidget *parent)
    : QWidget(parent)
    , m_app(app)
    , m_thumbnails(new library::ThumbnailCache(kThumbnailPixels, this))
{
    setObjectName(QStringLiteral("mediaView"));
    setStyleSheet(QStringLiteral("#mediaView { background: black; }"));

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    auto *bar = new QHBoxLayout();
    auto *import = new PRButton(app, QStringLiteral("importPhotobtn"), this);
    import->setText(tr("Import ▾"));
    import->setIcon(themedIcon(QStringLiteral("document-open")));
    import->setToolTip(tr("Import videos, audio files or folders, or start the list anew"));
    import->setProperty("look", QStringLiteral("media"));
    m_remove = toolButton(tr("Remove"), tr("Take the selected rows off the list (the files stay)"), this);
    m_remove->setIcon(themedIcon(QStringLiteral("list-remove")));
    m_remove->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_remove->setEnabled(false);
    m_progress = new QProgressBar(this);
    m_progress->setVisible(false);
    m_progress->setMinimumWidth(220);
    bar->addWidget(import);
    bar->addWidget(m_remove);
    auto *videoTools = new VideoToolsBar(app, this);
    connect(videoTools, &VideoToolsBar::runEnded, this, &MediaView::statusMessage);
    bar->addWidget(videoTools);
    bar->addStretch(1);
    m_editMarker = new QLabel(tr("\u25CF Edited \u2014 not saved"), this);
    m_editMarker->setObjectName(QStringLiteral("editMarker"));
    m_editMarker->setToolTip(tr("The pane holds edits that are not saved yet"));
    m_editMarker->setStyleSheet(QStringLiteral("color: rgb(236,170,70); font-size: 12px;"));
    m_editMarker->setVisible(false);
    bar->addWidget(m_editMarker);
    m_stop = toolButton(tr("Stop"), tr("Stop importing after the current file"), this);
    m_stop->setIcon(themedIcon(QStringLiteral("media-playback-stop")));
    m_stop->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_stop->setVisible(false);
    bar->addWidget(m_progress);
    bar->addWidget(m_stop);
    column->addLayout(bar);

    auto *splitter = new QSplitter(Qt::Vertical, this);
    splitter->setChildrenCollapsible(false);
    auto *tableBox = new QWidget(splitter);
    auto *tableStack = new QVBoxLayout(tableBox);
    tableStack->setContentsMargins(0, 0, 0, 0);
    m_table = new PRDragTableView(tableBox);
    m_table->setHorizontalHeader(new PSHeadTableCell(m_table));
    // The model must be set before the widths, since a header without a model has no sections, and
    // before the selectionModel() connection further down, since the table gets its selection
    // model with it.
    m_table->setModel(&app.media().model());
    // Wide enough for the column's title and its usual values; the last column stretches.
    const int widths[] = {180, 84, 96, 124, 110, 130, 150};
    QHeaderView *header = m_table->horizontalHeader();
    // A column takes the larger of its preset width and its title plus 24 pixels: a title 90
    // pixels wide gives the second column 114 instead of 84. Columns past the presets keep the
    // header's default.
    for (int c = 0; c < header->count() && c < int(std::size(widths)); ++c) {
        const QString title = app.media().model().headerData(c, Qt::Horizontal).toString();
        header->resizeSection(c, std::max(widths[c], header->fontMetrics().horizontalAdvance(title) + 24));
    }
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    tableStack->addWidget(m_table);
    m_table->setPlaceholderText(tr("Drop videos or audio files here to see and edit their metadata"));
    splitter->addWidget(tableBox);

    m_panes = new QStackedWidget(splitter);
    m_emptyPane = new QLabel(tr("Select a row to see its details"), m_panes);
    static_cast<QLabel *>(m_emptyPane)->setAlignment(Qt::AlignCenter);
    m_emptyPane->setObjectName(QStringLiteral("hint"));
    m_audio = new AudioPaneView(app, m_panes);
    m_video = new VideoPaneView(app, m_panes);
    m_panes->addWidget(m_emptyPane);
    m_panes->addWidget(m_audio);
    m_panes->addWidget(m_video);
    splitter->addWidget(m_panes);
    splitter->setStretchFactor(0, 2);
    splitter->setStretchFactor(1, 3);
    // The table keeps a handful of rows in view; the pane takes the rest.
    splitter->setSizes({200, 430});
    column->addWidget(splitter, 1);

    library::MediaLibrary &media = app.media();
    library::MediaTableModel &model = media.model();
    // Pictures of up to 32 pixels drawn in 16 points.
    model.setThumbnailProvider([this](const IKImageItemPtr &r) {
        const QImage image = m_thumbnails->thumbnail(r);
        if (image.isNull())
            return image;
        // Centred on a square so that every name starts at the same place.
        QImage square(kThumbnailPixels, kThumbnailPixels, QImage::Format_ARGB32_Premultiplied);
        square.fill(Qt::transparent);
        QPainter p(&square);
        // Larger pictures are scaled down, smaller ones keep their size: 64 x 48 becomes 32 x 24
        // and is drawn 4 pixels from the top.
        const QImage fitted = image.width() > kThumbnailPixels || image.height() > kThumbnailPixels
                                  ? image.scaled(kThumbnailPixels, kThumbnailPixels, Qt::KeepAspectRatio,
                                                 Qt::SmoothTransformation)
                                  : image;
        p.drawImage((kThumbnailPixels - fitted.width()) / 2, (kThumbnailPixels - fitted.height()) / 2, fitted);
        p.end();
        // Set after painting, so the coordinates above are plain pixels. The ratio of 2 makes the
        // 32 pixels take up 16 points.
        square.setDevicePixelRatio(2.0);
        return square;
    });
    m_thumbnails->setFallback(kindIcon);
    connect(m_thumbnails, &library::ThumbnailCache::ready, this,
            [&model](const IKImageItem *r) { model.thumbnailReady(r); });

    connect(m_remove, &QToolButton::clicked, this, &MediaView::removeSelectedRows);
    // While an import runs the table is drawn 25 times a second, not once per file.
    m_repaint = new QTimer(this);
    m_repaint->setInterval(40);
    connect(m_repaint, &QTimer::timeout, this, [this] {
        // repaint() draws at once, while updates are on for just that moment; between ticks,
        // changes to the model cause no drawing.
        m_table->setUpdatesEnabled(true);
        m_table->repaint();
        m_table->setUpdatesEnabled(false);
    });
    connect(&media, &library::MediaLibrary::importsFinished, this, [this] {
        // The timer's last tick left updates off, so they are switched back on here, or the table
        // would stay frozen.
        m_repaint->stop();
        m_table->setUpdatesEnabled(true);
    });
    connect(m_stop, &QToolButton::clicked, this, [this] { m_app.media().stopImports(); });
    // The commands of the image buttons and drops act on this table's selection.
    m_app.setCommandContextProvider([this] { return context(); });
    connect(m_table, &PRDragTableView::mediaDropped, this, [this](const QList<QUrl> &urls) {
        m_app.notifications().post({notification::dragMedia, QStringLiteral("mediaTable"), urls});
    });
    connect(m_table->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        // The sort selects the first row: the edits are settled once, before it.
        if (!m_app.resolveUnsavedEdits())
            return;
        // Settling the edits may have discarded them, so the panes take their texts anew before
        // the rows move.
        refreshPanes();
        m_app.didClickTableColumn(column);
        // Clearing first makes selecting row 0 a change even if it was selected already, so
        // selectionChanged() runs for the file now on top.
        m_table->clearSelection();
        m_table->selectRow(0);
    });
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this, &MediaView::selectionChanged);
    connect(&media, &library::MediaLibrary::paneFilled, this,
            [this](library::PaneKind pane) { paneFilled(int(pane)); });
    connect(&media, &library::MediaLibrary::paneLinesChanged, this, [this](library::PaneKind pane) {
        if (pane == library::PaneKind::Video)
            m_video->refreshLines();
        else if (pane == library::PaneKind::Audio)
            m_audio->refresh(); // its form shows the state's texts, the typed ones included
    });
    connect(&media, &library::MediaLibrary::importProgressChanged, this, &MediaView::progressChanged);
    connect(m_audio, &AudioPaneView::edited, this, &MediaView::refreshEditMarker);
    connect(m_video, &VideoPaneView::edited, this, &MediaView::refreshEditMarker);
    connect(m_audio->artworkWell(), &PRDragImageView::filesDropped, this,
            [this](const QList<QUrl> &urls) { artworkDropped(urls, int(library::PaneKind::Audio)); });
    connect(m_video->artworkWell(), &PRDragImageView::filesDropped, this,
            [this](const QList<QUrl> &urls) { artworkDropped(urls, int(library::PaneKind::Video)); });
}

MediaView::~MediaView()
{
    m_app.setCommandContextProvider({});
    // The model outlives this view: it must stop asking the cache.
    m_app.media().model().setThumbnailProvider({});
}

void MediaView::selectionChanged()
{
    // reselect() raises this same signal; without the guard its selection would go back to the
    // controller as if the user had made it.
    if (m_reselecting)
        return;
    // False means the controller refused the change, and the rows being edited are selected again.
    // If rows 2 and 3 are being edited and a click on 7 is refused, 2 and 3 return with 3 as the
    // current row.
    if (!m_app.mediaSelectionDidChange(m_table->selectedRows(), m_table->lastSelectedRow()))
        reselect(m_app.editedRows());
    m_remove->setEnabled(!m_table->selectedRows().isEmpty());
    refreshEditMarker();
}

void MediaView::reselect(const QList<int> &rows)
{
    m_reselecting = true;
    // Collects whole rows first and applies them in one ClearAndSelect, so the table does not pass
    // through partial selections. An empty list clears the selection.
    QItemSelection selection;
    for (int row : rows)
        selection.select(m_table->model()->index(row, 0), m_table->model()->index(row, m_table->model()->columnCount() - 1));
    m_table->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    if (!rows.isEmpty())
        m_table->selectionModel()->setCurrentIndex(m_table->model()->index(rows.last(), 0), QItemSelectionModel::NoUpdate);
    m_reselecting = false;
}

void MediaView::removeSelectedRows()
{
    // Goes through the controller by command name rather than taking rows out of the model here.
    // The panes are refreshed afterwards whether or not the command removed something.
    m_app.runCommand(QStringLiteral("RemoveMediaFileAction"), context());
    refreshPanes();
}

void MediaView::refreshPanes()
{
    // Shows what the panes' state holds (a discard put the shown texts back).
    m_audio->refresh();
    m_video->refresh();
    refreshEditMarker();
}

void MediaView::refreshEditMarker()
{
    // The marker is read from the controller and not tracked here, so it goes stale unless this
    // runs after edits are made and after they are settled.
    m_editMarker->setVisible(m_app.hasUnsavedEdits());
}

void MediaView::paneFilled(int pane)
{
    // The pane is refreshed before it is brought forward, so it does not appear with the previous
    // texts. A kind other than audio and video leaves the current page in place.
    if (pane == int(library::PaneKind::Audio)) {
        m_audio->refresh();
        m_panes->setCurrentWidget(m_audio);
    } else if (pane == int(library::PaneKind::Video)) {
        m_video->refresh();
        m_panes->setCurrentWidget(m_video);
    }
    refreshEditMarker();
}

void MediaView::artworkDropped(const QList<QUrl> &urls, int pane)
{
    const QString well = pane == int(library::PaneKind::Audio) ? QStringLiteral("audioArtworkWell")
                                                               : QStringLiteral("videoArtworkWell");
    m_app.notifications().post({notification::dragImageView, well, urls});
    paneFilled(pane);
}

CommandContext MediaView::context() const
{
    // Fills in the table's part; MainWindow::context() builds on it and adds the photos. A table
    // without a model counts as zero rows.
    CommandContext context;
    context.mediaRows = m_table->selectedRows();
    context.mediaRowCount = m_table->model() ? m_table->model()->rowCount() : 0;
    return context;
}

void MediaView::progressChanged(int done, int found)
{
    // Shown while files remain: 3 of 10 shows the bar and the Stop button, 10 of 10 and 0 of 0
    // hide both.
    m_progress->setVisible(found > 0 && done < found);
    m_stop->setVisible(m_progress->isVisible());
    // Starts the timer if it is not running yet. Calling start() again would restart the 40 ms
    // interval, and progress arriving faster than that could keep the table from being drawn.
    if (m_progress->isVisible() && !m_repaint->isActive()) {
        m_table->setUpdatesEnabled(false);
        m_repaint->start();
    }
    // A range of 0 to 0 would turn the bar into a busy indicator, so the upper end is at least 1.
    m_progress->setRange(0, std::max(found, 1));
    m_progress->setValue(done);
    m_progress->setFormat(tr("Importing %1 of %2 files").arg(done).arg(found));
}

} // namespace tagmoor::gui
