#include "gui/VideoPaneView.h"

#include "app/AppDelegate.h"
#include "gui/MapArea.h"
#include "gui/MediaPlayerView.h"
#include "gui/PRDragImageView.h"
#include "gui/PaneForm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tagmoor::gui {

namespace {
// Labels of the information and technical lines, in the order of the state's members in refresh().
// The lines that carry their own label ("Record Date:   ...") show it once, in the label column.
const char *const kLineLabels[] = {
    "Record Date", "Created Date", "Pixel Size", "File Size", "Location", "Resolution", "Data Rate",
    "Video Format", "Audio Format",
    "Codec", "Rotation", "Frame Rate", "Track Data Rate", "Aspect Ratio", "Scale", "Transfer",
    "Primaries", "YCbCr Matrix", "Bits/Pixel", "Video Duration", "Audio Data Rate", "Sample Rate",
    "Audio Codec", "Audio Duration", "Packet Rate", "Channels", "Compression",
};

constexpr int kLocationLine = 4;

// The value part of a pane line: without the line's own label and the blanks that pad it.
QString lineValue(const QString &line, const QString &label)
{
    const QString prefix = label + QLatin1Char(':');
    return (line.startsWith(prefix) ? line.mid(prefix.size()) : line).trimmed();
}
} // namespace

VideoPaneView::VideoPaneView(AppDelegate &app, QWidget *parent)
    : QWidget(parent)
    , m_app(app)
{
    QHBoxLayout *row = paneRow(this);

    // Left: player, then artwork and map.
    auto *left = new QVBoxLayout();
    m_player = new MediaPlayerView(true, this);
    left->addWidget(m_player, 3);
    auto *wells = new QHBoxLayout();
    m_artwork = new PRDragImageView(this);
    m_artwork->setFixedSize(100, 100);
    wells->addWidget(m_artwork);
    m_map = new MapArea(this);
    m_map->setFixedHeight(100);
    wells->addWidget(m_map, 1);
    left->addLayout(wells);
    addFixedColumn(row, left, 270, this);

    // Middle: information and technical lines.
    auto *info = new QWidget(this);
    auto *grid = new QGridLayout(info);
    grid->setContentsMargins(2, 2, 2, 2);
    grid->setVerticalSpacing(2);
    grid->setHorizontalSpacing(10);
    for (int i = 0; i < int(std::size(kLineLabels)); ++i) {
        auto *label = new QLabel(tr(kLineLabels[i]), info);
        label->setObjectName(QStringLiteral("fieldLabel"));
        grid->addWidget(label, i, 0, Qt::AlignRight | Qt::AlignTop);
        QLabel *value = infoLine(info);
        // Long values wrap (the path) or end at the pane's edge; they never widen the column.
        value->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        value->setMinimumWidth(60);
        m_lines << value;
        grid->addWidget(value, i, 1);
    }
    m_lines[kLocationLine]->setWordWrap(true);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(grid->rowCount(), 1);
    row->addWidget(scrollable(info, this), 2);

    // Right: editable fields.
    library::VideoPaneState *s = &app.media().videoPane();
    using G = FieldGroup;
    m_form = new PaneForm(this);
    m_form->addSection(tr("Metadata"));
    m_form->addField(tr("Title"), G::Basic, [s]() -> QString & { return s->title; });
    m_form->addField(tr("Artist"), G::Basic, [s]() -> QString & { return s->artist; });
    m_form->addField(tr("Album"), G::Basic, [s]() -> QString & { return s->album; });
    m_form->addField(tr("Director"), G::Basic, [s]() -> QString & { return s->director; });
    m_form->addField(tr("Performer"), G::Basic, [s]() -> QString & { return s->performer; });
    m_form->addField(tr("Producer"), G::Basic, [s]() -> QString & { return s->producer; });
    m_form->addField(tr("Publisher"), G::Camera, [s]() -> QString & { return s->publisher; });
    m_form->addField(tr("Copyright"), G::Camera, [s]() -> QString & { return s->copyright; });
    m_form->addField(tr("Description"), G::Camera, [s]() -> QString & { return s->description; });
    m_form->addField(tr("Keywords"), G::Camera, [s]() -> QString & { return s->keywords; });
    m_form->addSection(tr("Device and dates"));
    m_form->addField(tr("Make"), G::Basic, [s]() -> QString & { return s->deviceMake; });
    m_form->addField(tr("Model"), G::Basic, [s]() -> QString & { return s->deviceModel; });
    m_form->addField(tr("Software"), G::Basic, [s]() -> QString & { return s->deviceSoftware; });
    m_form->addField(tr("Created Date"), G::Camera, [s]() -> QString & { return s->createdDate; });
    m_form->addField(tr("Shoot Date"), G::Camera, [s]() -> QString & { return s->shootDate; });
    m_form->addSection(tr("Location"));
    m_form->addField(tr("Latitude"), G::Gps, [s]() -> QString & { return s->latitude; });
    m_form->addField(tr("Longitude"), G::Gps, [s]() -> QString & { return s->longitude; });
    m_form->addField(tr("Altitude"), G::Gps, [s]() -> QString & { return s->altitude; });
    connect(m_form, &PaneForm::editingBegan, this, [this](FieldGroup g) { setChangeFlag(m_app.editState(), g); });
    QScrollArea *formScroll = scrollable(m_form, this);
    formScroll->setMinimumWidth(270);
    row->addWidget(formScroll, 3);
}

void VideoPaneView::refresh()
{
    const library::VideoPaneState &p = m_app.media().videoPane();
    const QStringList lines{
        p.recordDateLine, p.createdDateLine, p.pixelSizeLine, p.fileSizeLine, p.pathLine, p.resolutionLine,
        p.dataRateLine, p.videoFormatLine, p.audioFormatLine,
        p.codecIdLine, p.bitDepthLine, p.frameRateLine, p.trackDataRateLine, p.aspectLine, p.scaleLine,
        p.transferLine, p.primariesLine, p.yCbCrLine, p.chromaLine, p.durationLine, p.audioDataRateLine,
        p.sampleRateLine, p.audioCodecLine, p.audioDurationLine, p.audioFrameRateLine, p.channelsLine,
        p.compressionLine,
    };
    QStringList values;
    for (qsizetype i = 0; i < lines.size(); ++i)
        values << lineValue(lines[i], QLatin1String(kLineLabels[i]));
    // A path wraps after its separators.
    values[kLocationLine].replace(QLatin1Char('/'), QStringLiteral("/\u200B"));
    showLines(m_lines, values);
    // The tooltip keeps the line as the core gives it.
    for (qsizetype i = 0; i < lines.size() && i < m_lines.size(); ++i)
        m_lines[i]->setToolTip(lines[i].trimmed());
    m_artwork->showArtwork(p.artwork, p.artworkPlaceholder);
    m_map->setVisible(p.map.visible);
    if (p.map.visible)
        m_map->setPosition(p.map.latitude, p.map.longitude, p.map.latitudeSpan, p.map.longitudeSpan);
    m_form->reload();
    m_player->showFile(p.playerPath);
}

} // namespace tagmoor::gui
