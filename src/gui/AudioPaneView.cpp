/*
 * Lays out a fixed left column with artwork, player and information lines, and a scrollable form
 * of tag fields beside it. The form is tied to the controller's audio pane state through accessors
 * that return references to its strings, while the left column is filled by refresh(). Edits go
 * the other way: when one begins, the field's group is flagged in the edit state and edited() is
 * emitted.
 */
#include "gui/AudioPaneView.h"

#include "app/AppDelegate.h"
#include "gui/InfoGrid.h"
#include "gui/MediaPlayerView.h"
#include "gui/PRDragImageView.h"
#include "gui/PaneForm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tagmoor::gui {

namespace {
// Index of "Location" in the label list below, counted from 0: "File Name" is 0 and "Modified
// Date" is 8. It has to move when a line is added before it.
constexpr int kLocationLine = 9;
} // namespace

AudioPaneView::AudioPaneView(AppDelegate &app, QWidget *parent)
    : QWidget(parent)
    , m_app(app)
{
    QHBoxLayout *row = paneRow(this);

    auto *left = new QVBoxLayout();
    m_artwork = new PRDragImageView(this);
    m_artwork->setFixedSize(150, 150);
    left->addWidget(m_artwork, 0, Qt::AlignHCenter);
    m_player = new MediaPlayerView(false, this);
    left->addWidget(m_player);
    // The order of these labels is matched by position in refresh(), so both lists must change
    // together.
    m_info = new InfoGrid({"File Name", "File Size", "Kind", "Duration", "Bitrate", "Sample Rate", "Channels",
                           "Created Date", "Modified Date", "Location"},
                          this);
    m_info->setPathRow(kLocationLine);
    left->addWidget(m_info);
    left->addStretch(1);
    addFixedColumn(row, left, 260, this);

    // The accessors below keep this pointer for as long as the form lives, so the pane state must
    // stay at the same address. Loading another file has to change its contents, not replace the
    // object.
    library::AudioPaneState *state = &app.media().audioPane();
    m_form = new PaneForm(this);
    using G = FieldGroup;
    m_form->addSection(tr("Tags"));
    // Each accessor returns a reference, not a copy, so the form can read and write the state's
    // string in place. The group given with a field decides which change flag its edits raise.
    m_form->addField(tr("Title"), G::Basic, [state]() -> QString & { return state->title; });
    m_form->addField(tr("Subtitle"), G::Basic, [state]() -> QString & { return state->subtitle; });
    m_form->addField(tr("Artist"), G::Basic, [state]() -> QString & { return state->artist; });
    m_form->addField(tr("Album"), G::Basic, [state]() -> QString & { return state->album; });
    m_form->addField(tr("Track"), G::Basic, [state]() -> QString & { return state->albumArtist; });
    m_form->addField(tr("Disc"), G::Camera, [state]() -> QString & { return state->disc; });
    m_form->addField(tr("Genre"), G::Camera, [state]() -> QString & { return state->genre; });
    m_form->addField(tr("Composer"), G::Basic, [state]() -> QString & { return state->composer; });
    m_form->addField(tr("Album Artist"), G::Camera, [state]() -> QString & { return state->band; });
    m_form->addField(tr("Lyricist"), G::Camera, [state]() -> QString & { return state->lyricist; });
    m_form->addField(tr("Lyrics"), G::Camera, [state]() -> QString & { return state->lyrics; });
    m_form->addField(tr("Comments"), G::Camera, [state]() -> QString & { return state->comments; });
    m_form->addSection(tr("Rights and dates"));
    m_form->addField(tr("Copyright"), G::Camera, [state]() -> QString & { return state->copyright; });
    m_form->addField(tr("Publisher"), G::Camera, [state]() -> QString & { return state->publisher; });
    m_form->addField(tr("Release Year"), G::Camera, [state]() -> QString & { return state->releaseYear; });
    m_form->addField(tr("Recorded Date"), G::Camera, [state]() -> QString & { return state->recordDate; });
    m_form->addField(tr("Created Date"), G::Camera, [state]() -> QString & { return state->createdDate; });
    // The flag is set before the signal goes out, so a slot on edited() finds the edit state up to
    // date.
    connect(m_form, &PaneForm::editingBegan, this, [this](FieldGroup g) {
        setChangeFlag(m_app.editState(), g);
        emit edited();
    });

    row->addWidget(scrollable(m_form, this), 1);
}

// Copies nothing back from the widgets: the state is the source, so it has to be filled before
// this call.
void AudioPaneView::refresh()
{
    const library::AudioPaneState &p = m_app.media().audioPane();
    // Ten values for the ten labels of the constructor, in the same order.
    m_info->setLines({p.fileNameLine, p.fileSizeLine, p.kindLine, p.durationLine, p.bitrateLine,
                        p.sampleRateLine, p.channelsLine, p.createdDateLine, p.modifiedDateLine, p.locationLine});
    m_artwork->showArtwork(p.artwork, p.artworkPlaceholder);
    m_form->reload();
    m_player->showFile(p.playerPath);
}

} // namespace tagmoor::gui
