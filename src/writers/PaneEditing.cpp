/*
 * Translates between the library's detail panes, whose texts are individually named members, and
 * the writers' panes, which are arrays indexed by field. Two tables of member pointers pair each
 * writer field with its current and its old text, so filling a pane and copying texts back are
 * loops over the same rows. Showing a record fills one pane of the shared SaveInputs and then
 * clears the basic and camera flags. Beginning an edit raises the flag of the field's group, so
 * the record has to be shown first; showing it afterwards would wipe those two flags again.
 */
#include "writers/PaneEditing.h"

#include "library/PaneFill.h"

namespace tagmoor::writers {

namespace {

// Field text members of the library's panes, in the order of the writers' fields.
using AudioMember = QString library::AudioPaneState::*;
using VideoMember = QString library::VideoPaneState::*;

// Row i serves the AudioField whose value is i, so the rows must keep the enum's order. Member and
// enum names differ in places: row 12 is lyricist for AudioField::Lyrics, and row 16 is lyrics for
// AudioField::LyricsText. Two swapped rows would still compile and would silently exchange the
// fields.
const std::array<std::pair<AudioMember, AudioMember>, kAudioFieldCount> kAudio = {{
    {&library::AudioPaneState::title, &library::AudioPaneState::oldTitleStr},
    {&library::AudioPaneState::subtitle, &library::AudioPaneState::oldSubtitleStr},
    {&library::AudioPaneState::album, &library::AudioPaneState::oldAlbumStr},
    {&library::AudioPaneState::artist, &library::AudioPaneState::oldArtistStr},
    {&library::AudioPaneState::albumArtist, &library::AudioPaneState::oldAlbumArtistStr},
    {&library::AudioPaneState::composer, &library::AudioPaneState::oldComposerStr},
    {&library::AudioPaneState::recordDate, &library::AudioPaneState::oldRecordDateStr},
    {&library::AudioPaneState::releaseYear, &library::AudioPaneState::oldReleaseYearStr},
    {&library::AudioPaneState::copyright, &library::AudioPaneState::oldCopyrightStr},
    {&library::AudioPaneState::publisher, &library::AudioPaneState::oldPublisherStr},
    {&library::AudioPaneState::band, &library::AudioPaneState::oldBandStr},
    {&library::AudioPaneState::comments, &library::AudioPaneState::oldCommentStr},
    {&library::AudioPaneState::lyricist, &library::AudioPaneState::oldLyricStr},
    {&library::AudioPaneState::createdDate, &library::AudioPaneState::oldCreateDateStr},
    {&library::AudioPaneState::genre, &library::AudioPaneState::oldGenreStr},
    {&library::AudioPaneState::disc, &library::AudioPaneState::oldDiscStr},
    {&library::AudioPaneState::lyrics, &library::AudioPaneState::oldLyricsStr},
}};

// Rows follow VideoField in the same way, and pairing goes by row, not by similar names: director
// belongs with oldMovieMake, while deviceMake has oldMovieDeviceMake. A null second pointer marks
// a field without an old text; it must be tested before it is applied to a pane.
const std::array<std::pair<VideoMember, VideoMember>, kVideoFieldCount> kVideo = {{
    {&library::VideoPaneState::title, &library::VideoPaneState::oldMovieTitle},
    {&library::VideoPaneState::album, &library::VideoPaneState::oldMovieAlbumArtist},
    {&library::VideoPaneState::artist, &library::VideoPaneState::oldMovieArtist},
    {&library::VideoPaneState::director, &library::VideoPaneState::oldMovieMake},
    {&library::VideoPaneState::performer, &library::VideoPaneState::oldMovieModel},
    {&library::VideoPaneState::producer, &library::VideoPaneState::oldMovieProducer},
    {&library::VideoPaneState::deviceMake, &library::VideoPaneState::oldMovieDeviceMake},
    {&library::VideoPaneState::deviceModel, &library::VideoPaneState::oldMovieDeviceModel},
    {&library::VideoPaneState::deviceSoftware, &library::VideoPaneState::oldMovieDeviceSoftware},
    {&library::VideoPaneState::createdDate, &library::VideoPaneState::oldMovieCreatedDate},
    {&library::VideoPaneState::shootDate, &library::VideoPaneState::oldMovieShootDate},
    {&library::VideoPaneState::publisher, &library::VideoPaneState::oldMoviePublisher},
    {&library::VideoPaneState::copyright, &library::VideoPaneState::oldMovieCopyright},
    {&library::VideoPaneState::description, &library::VideoPaneState::oldMovieDescription},
    {&library::VideoPaneState::keywords, &library::VideoPaneState::oldMovieKeywords},
    {&library::VideoPaneState::latitude, nullptr},
    {&library::VideoPaneState::longitude, nullptr},
    {&library::VideoPaneState::altitude, nullptr},
}};

// Keeps the rule that current texts are never null: a null string becomes an empty one, and other
// text passes unchanged.
QString shown(const QString &text) { return text.isNull() ? QStringLiteral("") : text; }

} // namespace

AudioPane audioPaneFrom(const library::AudioPaneState &pane)
{
    AudioPane out;
    for (int i = 0; i < kAudioFieldCount; ++i) {
        out.text[size_t(i)] = shown(pane.*kAudio[size_t(i)].first);
        // A field the record lacks was shown empty: that is its old text.
        out.old[size_t(i)] = shown(pane.*kAudio[size_t(i)].second);
    }
    // Both tests count: while a placeholder is named, the well holds no artwork of the record,
    // even if an image is set.
    out.artworkShown = pane.artworkPlaceholder.isEmpty() && !pane.artwork.isNull();
    out.artworkEdited = pane.artworkReplaced;
    return out;
}

VideoPane videoPaneFrom(const library::VideoPaneState &pane)
{
    VideoPane out;
    for (int i = 0; i < kVideoFieldCount; ++i) {
        out.text[size_t(i)] = shown(pane.*kVideo[size_t(i)].first);
        // Latitude, longitude and altitude skip this, so their old text stays a null QString,
        // which marks it as absent rather than empty.
        if (kVideo[size_t(i)].second)
            out.old[size_t(i)] = shown(pane.*kVideo[size_t(i)].second);
    }
    out.artworkShown = pane.artworkPlaceholder.isEmpty() && !pane.artwork.isNull();
    out.artworkEdited = pane.artworkReplaced;
    return out;
}

// Uses the same rows as audioPaneFrom, so each text returns to the member it was read from.
// Artwork is not copied back.
void applyTexts(const AudioPane &texts, library::AudioPaneState &pane)
{
    for (int i = 0; i < kAudioFieldCount; ++i)
        pane.*kAudio[size_t(i)].first = texts.text[size_t(i)];
}

void applyTexts(const VideoPane &texts, library::VideoPaneState &pane)
{
    for (int i = 0; i < kVideoFieldCount; ++i)
        pane.*kVideo[size_t(i)].first = texts.text[size_t(i)];
}

// Only the pane matching the record's kind is replaced; the other one keeps the content of an
// earlier record.
bool showRecord(SaveInputs &inputs, const IKImageItem &record)
{
    switch (library::paneForRecord(record)) {
    case library::PaneKind::Audio: inputs.audio = audioPaneFrom(library::ShowAudioViewWithItem(record)); break;
    case library::PaneKind::Video: inputs.video = videoPaneFrom(library::ShowVideoViewWithItem(record)); break;
    // Leaves before the flags are cleared, so a record without a pane changes nothing in inputs.
    case library::PaneKind::None: return false;
    }
    // The GPS flag is not reset here, so it carries over when the same inputs are used for the
    // next record.
    inputs.flags.basicInfoChange = false;
    inputs.flags.cameraInfoChange = false;
    return true;
}

// Flags are only raised here, so beginning twice in one group is harmless. The flag records that
// editing began, not that a text differs. FieldGroup::None, the group of the altitude field,
// raises nothing.
void beginEditing(ChangeFlags &flags, FieldGroup group)
{
    switch (group) {
    case FieldGroup::Basic: flags.basicInfoChange = true; break;
    case FieldGroup::Camera: flags.cameraInfoChange = true; break;
    case FieldGroup::Gps: flags.gpsInfoChange = true; break;
    case FieldGroup::None: break;
    }
}

std::optional<MapCentre> beginEditing(SaveInputs &inputs, VideoField field)
{
    // Comes before the early return, because fields without a map position must raise their flag
    // too.
    beginEditing(inputs.flags, groupOf(field));
    if (field != VideoField::Latitude && field != VideoField::Longitude)
        return std::nullopt;
    return MapCentre{inputs.video[VideoField::Latitude].toDouble(), inputs.video[VideoField::Longitude].toDouble()};
}

void beginEditing(SaveInputs &inputs, AudioField field)
{
    beginEditing(inputs.flags, groupOf(field));
}

} // namespace tagmoor::writers
