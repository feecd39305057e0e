/*
 * Ties the field enums to their command-line names and to the change flag that an edit raises.
 * Both the name tables and the group ranges rest on the enumerators' order, so adding or moving
 * one can change names and groups without a compile error.
 */
#include "writers/PaneEdits.h"

namespace tagmoor::writers {

namespace {

// Indexed by the enum value, so names may differ from the enumerators: AlbumArtist is "track",
// Lyrics is "lyricist" and LyricsText is "lyrics".
constexpr std::array<const char *, kAudioFieldCount> kAudioNames = {
    "title", "subtitle", "album", "artist", "track", "composer", "recorded-date", "release-year",
    "copyright", "publisher", "band", "comments", "lyricist", "created-date", "genre", "disc", "lyrics",
};

constexpr std::array<const char *, kVideoFieldCount> kVideoNames = {
    "title", "album", "artist", "director", "performer", "producer", "make", "model", "software",
    "created-date", "shoot-date", "publisher", "copyright", "description", "keywords",
    "latitude", "longitude", "altitude",
};

// The match is exact and case-sensitive; an unknown name gives nullopt.
template <class Field, size_t N>
std::optional<Field> lookup(const std::array<const char *, N> &names, const QString &name)
{
    for (size_t i = 0; i < N; ++i)
        if (name == QLatin1String(names[i]))
            return Field(i);
    return std::nullopt;
}

} // namespace

FieldGroup groupOf(AudioField field)
{
    return int(field) <= int(AudioField::Composer) ? FieldGroup::Basic : FieldGroup::Camera;
}

// The tests run upwards through the enum: ShootDate (10) is past DeviceSoftware (8) but not past
// Keywords (14), so it is Camera.
FieldGroup groupOf(VideoField field)
{
    if (int(field) <= int(VideoField::DeviceSoftware))
        return FieldGroup::Basic;
    if (int(field) <= int(VideoField::Keywords))
        return FieldGroup::Camera;
    if (field == VideoField::Altitude)
        return FieldGroup::None;
    return FieldGroup::Gps;
}

bool ChangeFlags::isSet(FieldGroup group) const
{
    switch (group) {
    case FieldGroup::Basic: return basicInfoChange;
    case FieldGroup::Camera: return cameraInfoChange;
    case FieldGroup::Gps: return gpsInfoChange;
    case FieldGroup::None: break;
    }
    return false;
}

QString fieldName(AudioField field) { return QString::fromLatin1(kAudioNames[size_t(field)]); }
QString fieldName(VideoField field) { return QString::fromLatin1(kVideoNames[size_t(field)]); }

std::optional<AudioField> audioFieldNamed(const QString &name) { return lookup<AudioField>(kAudioNames, name); }
std::optional<VideoField> videoFieldNamed(const QString &name) { return lookup<VideoField>(kVideoNames, name); }

} // namespace tagmoor::writers
