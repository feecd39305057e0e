#pragma once
// The editable fields of the audio and video panes as the writers see them:
// each field's current text and the old-value string captured when the record
// was shown (a null QString when the pane captured none), plus the change flags.

#include <QString>

#include <array>
#include <optional>

namespace tagmoor::writers {

enum class AudioField {
    Title, Subtitle, Album, Artist, AlbumArtist, Composer, RecordDate, ReleaseYear,
    Copyright, Publisher, Band, Comments, Lyrics, CreatedDate, Genre, Disc, LyricsText,
};
// Band is the album artist, Lyrics the lyricist and LyricsText the words.
inline constexpr int kAudioFieldCount = int(AudioField::LyricsText) + 1;

// Latitude, longitude and altitude carry no old-value string.
enum class VideoField {
    Title, Album, Artist, Director, Performer, Producer, DeviceMake, DeviceModel, DeviceSoftware,
    CreatedDate, ShootDate, Publisher, Copyright, Description, Keywords,
    Latitude, Longitude, Altitude,
};
inline constexpr int kVideoFieldCount = int(VideoField::Altitude) + 1;

// The group whose flag a field sets when editing begins in it.
enum class FieldGroup { Basic, Camera, Gps, None };

FieldGroup groupOf(AudioField field);
FieldGroup groupOf(VideoField field);

struct ChangeFlags {
    bool basicInfoChange = false;
    bool cameraInfoChange = false;
    bool gpsInfoChange = false;
    // The flag of a group (false for FieldGroup::None).
    bool isSet(FieldGroup group) const;
};

template <class Field, int Count>
struct PaneTexts {
    std::array<QString, Count> text;  // current texts, never null
    std::array<QString, Count> old;   // old-value strings, null when absent
    // Whether the artwork well shows a picture other than the placeholder.
    bool artworkShown = false;
    // Whether that picture was dropped on the well (else it is the file's own).
    bool artworkEdited = false;

    const QString &operator[](Field f) const { return text[size_t(f)]; }
    QString &operator[](Field f) { return text[size_t(f)]; }
    const QString &oldValue(Field f) const { return old[size_t(f)]; }
    void setOld(Field f, const QString &value) { old[size_t(f)] = value; }
};

using AudioPane = PaneTexts<AudioField, kAudioFieldCount>;
using VideoPane = PaneTexts<VideoField, kVideoFieldCount>;

// Field names used by the command line ("title", "recorded-date", ...).
QString fieldName(AudioField field);
QString fieldName(VideoField field);
std::optional<AudioField> audioFieldNamed(const QString &name);
std::optional<VideoField> videoFieldNamed(const QString &name);

} // namespace tagmoor::writers
