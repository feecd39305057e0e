/*
 * Fills the writers' panes straight from a media record. Most fields go through put(), which
 * stores one value as both current and old text, so that a freshly shown field compares as
 * unchanged. Comments, composer and the coordinates bypass it because their old text may be null.
 * showRecord() picks the pane and clears the basic and camera flags in the shared SaveInputs, and
 * the beginEditing() calls that follow raise them again.
 */
#include "writers/PaneFill.h"

#include "model/FileTypes.h"
#include "writers/LocationText.h"

namespace tagmoor::writers {

namespace {

QString shown(const QString &value) { return value.isNull() ? QStringLiteral("") : value; }

// The old text is taken from the pane after shown() has run, so a null value ends up as an empty,
// non-null string in both places.
template <class Pane, class Field>
void put(Pane &pane, Field field, const QString &value)
{
    pane[field] = shown(value);
    pane.setOld(field, pane[field]);
}

// Zero stands for no coordinate and gives an empty text. Each coordinate is judged alone, so a
// latitude of 0 is left empty even when the longitude has a value.
QString coordinateText(const QString &sign, double magnitude)
{
    return magnitude != 0 ? signedDecimalText(sign, magnitude) : QStringLiteral("");
}

void setFlag(ChangeFlags &flags, FieldGroup group)
{
    switch (group) {
    case FieldGroup::Basic: flags.basicInfoChange = true; break;
    case FieldGroup::Camera: flags.cameraInfoChange = true; break;
    case FieldGroup::Gps: flags.gpsInfoChange = true; break;
    case FieldGroup::None: break;
    }
}

} // namespace

AudioPane fillAudioPane(const IKImageItem &r)
{
    AudioPane p;
    put(p, AudioField::Title, r.fileTitle());
    put(p, AudioField::Subtitle, r.fileSubTitle());
    put(p, AudioField::Album, r.fileAblumName());
    put(p, AudioField::Artist, r.fileArist());
    put(p, AudioField::AlbumArtist, r.fileAlbumArist());
    put(p, AudioField::Copyright, r.fileCopyright());
    put(p, AudioField::ReleaseYear, r.fileReleasedYear());
    p[AudioField::Comments] = shown(r.fileComments());
    // Stored without shown(): a record lacking comments has an empty current text but a null old
    // one, which lets a reader tell absent from empty. Composer below works the same way.
    p.setOld(AudioField::Comments, r.fileComments());
    p[AudioField::Composer] = shown(r.fileComposer());
    p.setOld(AudioField::Composer, r.fileComposer());
    // artworkEdited keeps its default of false, since this picture comes from the record and was
    // not dropped on the well.
    p.artworkShown = !r.fileImage().isNull();
    // Without a valid date the label itself becomes both current and old text, so an untouched
    // field still compares as unchanged. The video pane uses an empty text instead.
    put(p, AudioField::CreatedDate,
        r.fileCreateDate().isValid() ? r.fileCreateDateStr() : QStringLiteral("Created Date:"));
    put(p, AudioField::RecordDate, r.shootDateStr());
    put(p, AudioField::Publisher, r.filePublisher());
    put(p, AudioField::Band, r.fileBand());
    put(p, AudioField::Lyrics, r.fileLyricist());
    return p;
}

VideoPane fillVideoPane(const IKImageItem &r)
{
    VideoPane p;
    put(p, VideoField::DeviceMake, r.fileMake());
    put(p, VideoField::DeviceModel, r.fileModel());
    put(p, VideoField::DeviceSoftware, r.fileSoftware());
    put(p, VideoField::Title, r.fileTitle());
    put(p, VideoField::Album, r.fileAblumName());
    put(p, VideoField::Artist, r.fileArist());
    put(p, VideoField::Director, r.fileDirector());
    put(p, VideoField::Performer, r.fileActor());
    put(p, VideoField::Producer, r.fileproducer());
    p.artworkShown = !r.fileImage().isNull();
    put(p, VideoField::CreatedDate, r.fileCreateDate().isValid() ? r.fileCreateDateStr() : QString());
    put(p, VideoField::ShootDate, r.shootDateStr());
    put(p, VideoField::Publisher, r.filePublisher());
    put(p, VideoField::Copyright, r.fileCopyright());
    put(p, VideoField::Keywords, r.fileKeyWords());
    put(p, VideoField::Description, r.fileDescription());
    // Only the current text is set for the three coordinates; their old text stays null.
    p[VideoField::Longitude] = coordinateText(r.longtitudeFormat(), r.filelongtitude());
    p[VideoField::Latitude] = coordinateText(r.latitudeFormat(), r.filelatitude());
    p[VideoField::Altitude] = coordinateText(r.AtitudeFormat(), r.fileAtitude());
    return p;
}

bool showRecord(SaveInputs &inputs, const IKImageItem &record)
{
    switch (mediaKindOfPath(record.filePath())) {
    case MediaKind::Audio: inputs.audio = fillAudioPane(record); break;
    case MediaKind::Video: inputs.video = fillVideoPane(record); break;
    // Returns before the flags are touched, so an unsupported file leaves inputs as they were.
    case MediaKind::Other: return false;
    }
    inputs.flags.basicInfoChange = false;
    inputs.flags.cameraInfoChange = false;
    return true;
}

std::optional<MapCentre> beginEditing(SaveInputs &inputs, VideoField field)
{
    setFlag(inputs.flags, groupOf(field));
    if (field != VideoField::Latitude && field != VideoField::Longitude)
        return std::nullopt;
    // Empty or unreadable coordinate text counts as 0.
    return MapCentre{inputs.video[VideoField::Latitude].toDouble(), inputs.video[VideoField::Longitude].toDouble()};
}

void beginEditing(SaveInputs &inputs, AudioField field)
{
    setFlag(inputs.flags, groupOf(field));
}

} // namespace tagmoor::writers
