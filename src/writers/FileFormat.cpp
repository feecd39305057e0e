/*
 * Matches a path to a row of one fixed table and answers questions from that row. A lookup walks
 * the rows from the top, tests the extension first and looks at the file's bytes only for a row
 * that passed, through a FileFacts object that lives for that one lookup. Since the first match
 * wins, the order of the rows is part of the logic: specific contents stand before the rows that
 * accept any. The field sets of the chosen row then decide which edits are reported as not held.
 */
#include "writers/FileFormat.h"

#include "platform/export/OutputFormat.h"
#include "platform/export/SourceProbe.h"
#include "writers/MatroskaCopy.h"

#include <optional>

namespace tagmoor::writers {

namespace {

using A = AudioField;
using V = VideoField;
using namespace std::string_view_literals;

constexpr AudioFields kEveryAudioField = AudioFields::all();
constexpr VideoFields kEveryVideoField = VideoFields::all();
// The output's file dates follow the created-date field in every format.
constexpr VideoFields kDateOnly{V::CreatedDate};
// No iTunes atom holds the lyricist: its free-form item is not read back.
constexpr AudioFields kItunesFields = kEveryAudioField.without({A::Lyrics});
// ASF attributes have no year apart from the date.
constexpr AudioFields kAsfFields = kEveryAudioField.without({A::ReleaseYear});
// Global Matroska tags: no device, no place.
constexpr VideoFields kMatroskaFields =
    kEveryVideoField.without({V::DeviceMake, V::DeviceModel, V::DeviceSoftware, V::Latitude, V::Longitude, V::Altitude});

constexpr auto kAudio = MediaKind::Audio;
constexpr auto kVideo = MediaKind::Video;
constexpr auto kSource = OutputExtension::Source;

// First match wins. Every row of one extension has the same reader, writer, remover and date writer.
constexpr FileFormat kFormats[] = {
    {"MP3", kAudio, {"MP3"sv}, Content::Any, WriterKind::Mp3, WriterKind::Mp3, WriterKind::Mp3, ContainerKind::Id3Tag,
     kEveryAudioField, kEveryVideoField, true, kSource},
    {"FLAC", kAudio, {"FLAC"sv}, Content::Any, WriterKind::Flac, WriterKind::AudioExport, WriterKind::Flac, ContainerKind::FlacComments,
     kEveryAudioField, kEveryVideoField, true, kSource},
    // Sound an M4A file cannot hold: a copy of the source's own kind.
    {"WAV", kAudio, {"WAV"sv}, Content::OwnKindSound, WriterKind::AudioExport, WriterKind::AudioExport, WriterKind::AudioExport,
     ContainerKind::RiffWave, kEveryAudioField, kEveryVideoField, true, kSource},
    {"AIFF", kAudio, {"AIF"sv, "AIFF"sv}, Content::OwnKindSound, WriterKind::AudioExport, WriterKind::AudioExport, WriterKind::AudioExport,
     ContainerKind::Aiff, kEveryAudioField, kEveryVideoField, true, kSource},
    {"Ogg", kAudio, {"OGG"sv, "OGA"sv, "OPUS"sv}, Content::OwnKindSound, WriterKind::AudioExport, WriterKind::AudioExport, WriterKind::AudioExport,
     ContainerKind::OggComments, kEveryAudioField, kEveryVideoField, true, kSource},
    {"WMA", kAudio, {"WMA"sv}, Content::OwnKindSound, WriterKind::AudioExport, WriterKind::AudioExport, WriterKind::AudioExport,
     ContainerKind::Asf, kAsfFields, kEveryVideoField, true, kSource},
    {"audio", kAudio, {}, Content::OwnKindSound, WriterKind::AudioExport, WriterKind::AudioExport, WriterKind::AudioExport,
     ContainerKind::OtherAudio, kEveryAudioField, kEveryVideoField, true, kSource},
    // An ISO file keeps its name; other sound M4A can hold is exported into "name.m4a".
    {"M4A", kAudio, {}, Content::Iso, WriterKind::AudioExport, WriterKind::AudioExport, WriterKind::AudioExport, ContainerKind::IsoAudio,
     kItunesFields, kEveryVideoField, true, kSource},
    {"M4A", kAudio, {}, Content::M4aSound, WriterKind::AudioExport, WriterKind::AudioExport, WriterKind::AudioExport, ContainerKind::IsoAudio,
     kItunesFields, kEveryVideoField, true, OutputExtension::M4a},
    // Sound that cannot be read: the export is tried under the source's name, then a copy of its own kind.
    {"audio", kAudio, {}, Content::Any, WriterKind::AudioExport, WriterKind::AudioExport, WriterKind::AudioExport, ContainerKind::OtherAudio,
     kEveryAudioField, kEveryVideoField, true, kSource},
    // A saved MXF file is a plain copy; a removal or date write exports it as the video writer does ("name.m4v").
    {"MXF", kVideo, {"MXF"sv}, Content::Any, WriterKind::MxfCopy, WriterKind::Video, WriterKind::Video, ContainerKind::PlainCopy,
     kEveryAudioField, kDateOnly, false, kSource},
    {"Matroska", kVideo, {}, Content::Matroska, WriterKind::Video, WriterKind::Video, WriterKind::Video, ContainerKind::Matroska,
     kEveryAudioField, kMatroskaFields, false, kSource},
    {"ISO", kVideo, {}, Content::Iso, WriterKind::Video, WriterKind::Video, WriterKind::Video, ContainerKind::IsoVideo,
     kEveryAudioField, kEveryVideoField, true, kSource},
    // An AVI or MPEG stream cannot keep its name once it is an ISO file.
    {"M4V", kVideo, {}, Content::Any, WriterKind::Video, WriterKind::Video, WriterKind::Video, ContainerKind::IsoVideo,
     kEveryAudioField, kEveryVideoField, true, OutputExtension::M4v},
};

// What the rows ask of a file's bytes, each found once.
class FileFacts
{
public:
    // Made anew for each lookup, so an answer is not reused after the file has changed. Creating
    // it reads nothing; the first row that needs a fact pays for it.
    explicit FileFacts(const QString &path) : m_path(path) {}

    bool matches(Content content)
    {
        switch (content) {
        case Content::Any: return true;
        case Content::Iso: return iso();
        // This answer is not kept as the other two are: one row asks for it, so a lookup needs it
        // at most once.
        case Content::Matroska: return isMatroskaFile(m_path);
        case Content::OwnKindSound: return sound() == Sound::OwnKind;
        case Content::M4aSound: return sound() == Sound::FitsM4a;
        }
        // Reached only for a value outside the enum; such a row would then match no file.
        return false;
    }

private:
    enum class Sound { Unreadable, FitsM4a, OwnKind };

    bool iso()
    {
        if (!m_iso)
            m_iso = media::isoFileTypeOf(m_path) != media::OutputFileType::None;
        return *m_iso;
    }

    // One audio stream that M4A cannot hold makes the whole file OwnKind, whatever the other
    // streams are and in whatever order they come. A file that can be probed but has no audio
    // stream counts as FitsM4a. Unreadable satisfies neither of the two sound contents, so unless
    // the ISO row takes it, such a file falls through to the last audio row, which accepts
    // anything.
    Sound sound()
    {
        if (!m_sound) {
            const media::ProbedSource probed = media::probeSource(m_path);
            m_sound = probed.ok ? Sound::FitsM4a : Sound::Unreadable;
            for (const media::ProbedStream &stream : probed.streamsOf(media::MediaType::Audio))
                if (!media::canHoldCodec(media::OutputFileType::AppleM4A, stream.codecName, false))
                    m_sound = Sound::OwnKind;
        }
        return *m_sound;
    }

    QString m_path;
    std::optional<bool> m_iso;
    std::optional<Sound> m_sound;
};

// The names come out in enum order, with the artwork last. Field(i) is cast from the loop index,
// so a gap in the enum's values would ask fieldName for a field that does not exist.
template <class Field, int Count>
QStringList missing(const FieldSet<Field, Count> &held, const FieldSet<Field, Count> &edited, bool artworkEdited,
                    bool artworkHeld)
{
    QStringList names;
    for (int i = 0; i < Count; ++i)
        if (edited.contains(Field(i)) && !held.contains(Field(i)))
            names << fieldName(Field(i));
    if (artworkEdited && !artworkHeld)
        names << QStringLiteral("artwork");
    return names;
}

} // namespace

bool FileFormat::matchesExtension(const QString &extension) const
{
    const bool audio = GetAudioType(extension) >= 0;
    // The audio table takes precedence: a video row refuses an extension that the audio table
    // knows, even if the video table lists it too. An extension in neither table therefore matches
    // no row, and the lookups return null.
    if (reader == MediaKind::Audio ? !audio : (audio || GetViedoType(extension) < 0))
        return false;
    // A row that names no extension takes whatever its reader's table accepts, so the name check
    // below applies only to rows such as MP3 or MXF.
    if (extensions[0].empty())
        return true;
    // The views compared below point into this array, so it has to stay a named local. Unused
    // slots of the row's three extensions are empty views and are skipped.
    const QByteArray upper = extension.toUpper().toLatin1();
    for (std::string_view e : extensions)
        if (!e.empty() && e == std::string_view(upper.constData(), size_t(upper.size())))
            return true;
    return false;
}

// The span and the row pointers returned by the lookups refer to the static table: they stay valid
// for the whole run, and the caller frees nothing.
std::span<const FileFormat> fileFormats() { return kFormats; }

// A WAV file with PCM sound stops at the WAV row and keeps its name. One whose sound M4A can hold
// fails that row's content test, passes the ISO row if it is no ISO file, and ends at the M4aSound
// row, so its output is named "name.m4a".
const FileFormat *formatOf(const QString &path)
{
    const QString extension = pathExtension(path);
    FileFacts facts(path);
    for (const FileFormat &format : kFormats)
        if (format.matchesExtension(extension) && facts.matches(format.content))
            return &format;
    return nullptr;
}

const FileFormat *formatOf(const QString &path, WriterKind writer)
{
    const QString extension = pathExtension(path);
    FileFacts facts(path);
    // The writer is compared first, so rows of other writers never cause the file to be read.
    // Asked for AudioExport, a FLAC file skips its own row and lands on a generic audio row; asked
    // for Video, an MXF file skips the plain copy and is judged by its content like other video.
    for (const FileFormat &format : kFormats)
        if (format.writer == writer && format.matchesExtension(extension) && facts.matches(format.content))
            return &format;
    return nullptr;
}

const FileFormat *dateFormatOf(const QString &path)
{
    // Two steps: the extension alone gives the date writer, then the rows of that writer are
    // searched by content. Taking the first row's dater is right only while all rows that one
    // extension can reach name the same dater, so a new row must keep to that. For MXF the dater
    // is Video, so the result is a Matroska, ISO or M4V row and not the MXF one.
    const FileFormat *format = formatByExtension(path);
    return format ? formatOf(path, format->dater) : nullptr;
}

const FileFormat *formatByExtension(const QString &path)
{
    const QString extension = pathExtension(path);
    for (const FileFormat &format : kFormats)
        if (format.matchesExtension(extension))
            return &format;
    return nullptr;
}

QString outputFileName(OutputExtension rule, const QString &fileName)
{
    if (rule == OutputExtension::Source)
        return fileName;
    const QString ext = pathExtension(fileName);
    // The extra 1 is the dot: "clip.avi" has 8 characters, 8 - 3 - 1 leaves "clip", and the M4v
    // rule gives "clip.m4v". A name without an extension is kept whole and gets the new one
    // appended.
    const QString base = ext.isEmpty() ? fileName : fileName.left(fileName.size() - ext.size() - 1);
    return base + (rule == OutputExtension::M4a ? QStringLiteral(".m4a") : QStringLiteral(".m4v"));
}

QStringList fieldsNotHeld(const FileFormat &format, const AudioFields &edited, bool artworkEdited)
{
    return missing(format.audioFields, edited, artworkEdited, format.artwork);
}

QStringList fieldsNotHeld(const FileFormat &format, const VideoFields &edited, bool artworkEdited)
{
    return missing(format.videoFields, edited, artworkEdited, format.artwork);
}

QString notHeldNote(const FileFormat &format, const QStringList &fields)
{
    // A plain copy loses every edit, so its note leaves out the field list. For other formats the
    // list must not be empty, or the sentence would stop after "hold no"; a good case reads "M4A
    // files hold no lyricist".
    if (format.container == ContainerKind::PlainCopy)
        return QStringLiteral("%1 files are copied without metadata").arg(QLatin1String(format.name));
    return QStringLiteral("%1 files hold no %2").arg(QLatin1String(format.name), fields.join(QStringLiteral(", ")));
}

} // namespace tagmoor::writers
