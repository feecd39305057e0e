/*
 * Lays out the video pane in three columns (player with artwork and map, read-only lines, editable
 * fields) and fills them from the video pane state. refresh() shows the whole state, while
 * refreshLines() updates only the lines and the player. The form works directly on the state's
 * strings through accessors given to it in the constructor. When editing begins, the change flag
 * for that field's group is set and edited() is emitted.
 */
#include "gui/VideoPaneView.h"

#include "app/AppDelegate.h"
#include "gui/InfoGrid.h"
#include "gui/MapArea.h"
#include "gui/MediaPlayerView.h"
#include "gui/PRDragImageView.h"
#include "gui/PaneForm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tagmoor::gui {

namespace {
// Labels of the information and technical lines, in the order of the state's members in refresh().
const QStringList kLineLabels{
    "Record Date", "Created Date", "Pixel Size", "File Size", "Location", "Resolution", "Data Rate",
    "Video Format", "Audio Format",
    "Codec", "Rotation", "Frame Rate", "Track Data Rate", "Aspect Ratio", "Scale", "Transfer",
    "Primaries", "YCbCr Matrix", "Bits/Pixel", "Video Duration", "Audio Data Rate", "Sample Rate",
    "Audio Codec", "Audio Duration", "Packet Rate", "Channels", "Compression",
};
// Zero-based position of Location in the labels above: Record Date is 0, Created Date 1, Pixel
// Size 2, File Size 3, Location 4. It must follow if a label is inserted before it, or another row
// is treated as the path.
constexpr int kLocationLine = 4;
} // namespace

// Builds the columns from left to right but shows no state yet; the caller has to use refresh()
// for that. The stretch factors 2, 2 and 3 give the form the largest share of spare width.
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
    // The columns give way in turn on a small window; none collapses.
    addColumn(row, left, 220, 300, 2, this);

    // Middle: information and technical lines.
    m_info = new InfoGrid(kLineLabels, this);
    // Marks the row that receives the state's path line in refreshLines().
    m_info->setPathRow(kLocationLine);
    QScrollArea *infoScroll = scrollable(m_info, this);
    // The lines sit in a scroll area, so a low window scrolls them, and the minimum width stops
    // the column from being squeezed away.
    infoScroll->setMinimumWidth(230);
    row->addWidget(infoScroll, 2);

    // Right: editable fields.
    library::VideoPaneState *s = &app.media().videoPane();
    using G = FieldGroup;
    // The accessors below capture a plain pointer to the state and return references into it. The
    // state object must therefore stay at the same address for as long as the form can use them;
    // replacing its contents is fine, replacing the object is not.
    m_form = new PaneForm(this);
    m_form->addSection(tr("Metadata"));
    // Each field is given a label, a group and an accessor. The reference is fetched anew at each
    // call, so a string assigned to the state later is found without registering the field again.
    m_form->addField(tr("Title"), G::Basic, [s]() -> QString & { return s->title; });
    m_form->addField(tr("Artist"), G::Basic, [s]() -> QString & { return s->artist; });
    m_form->addField(tr("Album"), G::Basic, [s]() -> QString & { return s->album; });
    m_form->addField(tr("Director"), G::Basic, [s]() -> QString & { return s->director; });
    m_form->addField(tr("Performer"), G::Basic, [s]() -> QString & { return s->performer; });
    m_form->addField(tr("Producer"), G::Basic, [s]() -> QString & { return s->producer; });
    // The group need not match the visible section: Publisher stands under Metadata with the
    // camera group, and Make stands under Device and dates with the basic group. Choose the group
    // by the change flag wanted, not by the heading.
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
    // The flag is set before edited() goes out, so a listener that looks at the edit state already
    // finds the change recorded.
    connect(m_form, &PaneForm::editingBegan, this, [this](FieldGroup g) {
        setChangeFlag(m_app.editState(), g);
        emit edited();
    });
    QScrollArea *formScroll = scrollable(m_form, this);
    formScroll->setMinimumWidth(250);
    row->addWidget(formScroll, 3);
}

// Shows the whole state, for instance after another video has become current. The form is reloaded
// from the state's strings as well, which refreshLines() leaves alone.
void VideoPaneView::refresh()
{
    const library::VideoPaneState &p = m_app.media().videoPane();
    refreshLines();
    m_artwork->showArtwork(p.artwork, p.artworkPlaceholder);
    // The position is set only when the map is to be shown, so a video without one leaves the
    // hidden map as it was.
    m_map->setVisible(p.map.visible);
    if (p.map.visible)
        m_map->setPosition(p.map.latitude, p.map.longitude, p.map.latitudeSpan, p.map.longitudeSpan);
    m_form->reload();
}

// Can be called alone when only the lines or the file's path have changed; artwork, map and form
// keep what they show.
void VideoPaneView::refreshLines()
{
    const library::VideoPaneState &p = m_app.media().videoPane();
    // Values and labels are matched by position alone, 27 of each. The fifth value, the path line,
    // lands in the Location row at index 4. A line added or moved here needs the same change in
    // kLineLabels, or the values after it appear under the wrong labels.
    m_info->setLines({
        p.recordDateLine, p.createdDateLine, p.pixelSizeLine, p.fileSizeLine, p.pathLine, p.resolutionLine,
        p.dataRateLine, p.videoFormatLine, p.audioFormatLine,
        p.codecIdLine, p.bitDepthLine, p.frameRateLine, p.trackDataRateLine, p.aspectLine, p.scaleLine,
        p.transferLine, p.primariesLine, p.yCbCrLine, p.chromaLine, p.durationLine, p.audioDataRateLine,
        p.sampleRateLine, p.audioCodecLine, p.audioDurationLine, p.audioFrameRateLine, p.channelsLine,
        p.compressionLine,
    });
    m_player->showFile(p.playerPath); // a moved file plays from its new path
}

} // namespace tagmoor::gui
