#pragma once
// The formats the writers write, in one table: how a file is recognised (its
// extension, then what its bytes hold), which reader reads it, which writer
// writes it, the container an output of it gets, the pane fields that
// container holds (so that an edit it cannot hold is reported) and the
// extension of the output.

#include "model/FileTypes.h"
#include "writers/FieldSet.h"
#include "writers/PaneEdits.h"

#include <QString>

#include <array>
#include <span>
#include <string_view>

namespace tagmoor::writers {

enum class WriterKind {
    Mp3,         // id3lib tag writer
    Flac,        // Vorbis comments of a copy
    AudioExport, // every other audio file: an export into M4A, or a copy of its own kind
    MxfCopy,     // plain copy, no metadata
    Video,       // every other video file
    None,        // neither audio nor video: skipped
};

// What an output holds its metadata in.
enum class ContainerKind {
    Id3Tag,        // MP3: one ID3v2.3 tag
    FlacComments,  // FLAC: Vorbis comments and picture blocks
    IsoAudio,      // M4A: iTunes items
    RiffWave,      // WAV: an ID3 chunk and RIFF INFO
    Aiff,          // AIFF: an ID3 chunk
    OggComments,   // Ogg Vorbis and Opus: Vorbis comments
    Asf,           // WMA: ASF attributes
    OtherAudio,    // any other audio kept in its kind: TagLib's property map
    PlainCopy,     // MXF: the source's bytes
    Matroska,      // Matroska and WebM: global tags
    IsoVideo,      // MP4, MOV, M4V, 3GP: QuickTime and ISO boxes
};

// What recognises a file once its extension matched.
enum class Content {
    Any,
    Iso,           // an ISO base media file (MP4, MOV, M4A, 3GP...)
    Matroska,      // an EBML file
    OwnKindSound,  // readable sound that an M4A file cannot hold (PCM, Vorbis, FLAC, WMA...)
    M4aSound,      // readable sound that an M4A file can hold
};

// The extension of an output.
enum class OutputExtension { Source, M4a, M4v };

using AudioFields = FieldSet<AudioField, kAudioFieldCount>;
using VideoFields = FieldSet<VideoField, kVideoFieldCount>;

struct FileFormat {
    const char *name;                            // in notes: "<name> files hold no ..."
    MediaKind reader;                            // the reader the library imports it with
    std::array<std::string_view, 3> extensions;  // upper case; none: any of the reader's table
    Content content;
    WriterKind writer;                           // of saves, reloads and date writes
    WriterKind remover;                          // of removals: its own row names the output
    WriterKind dater;                            // of date writes: its own row names the output
    ContainerKind container;
    AudioFields audioFields; // the fields an output holds where they are read back
    VideoFields videoFields;
    bool artwork;            // whether a new cover picture is written where it is read back
    OutputExtension output;

    // Whether the extension (no dot, any case) is one of the row's, in its reader's table.
    bool matchesExtension(const QString &extension) const;
};

std::span<const FileFormat> fileFormats();

// The first row whose extension and content match the file; null for a file
// that is neither audio nor video. The content is read only when a row needs it.
const FileFormat *formatOf(const QString &path);
// The same among the rows of one writer: how that writer sees the file (a
// removal's row; the creation-date command's, which sends every audio file to the export writer).
const FileFormat *formatOf(const QString &path, WriterKind writer);

// The row of the file's date writer (its extension's dater): it names the
// output of a date write; null for a file that is neither audio nor video.
const FileFormat *dateFormatOf(const QString &path);

// The first row whose extension matches, without reading the file (its reader,
// writer and remover are those of every row of that extension); null for a
// file that is neither audio nor video.
const FileFormat *formatByExtension(const QString &path);

// fileName with the extension the rule gives.
QString outputFileName(OutputExtension rule, const QString &fileName);

// The fields of the edit that the format cannot hold, by their command-line
// names ("make", "lyricist"; "artwork" for a new picture); empty when everything lands.
QStringList fieldsNotHeld(const FileFormat &format, const AudioFields &edited, bool artworkEdited = false);
QStringList fieldsNotHeld(const FileFormat &format, const VideoFields &edited, bool artworkEdited = false);

// The note for a file whose output lacks those fields: "<name> files hold no a, b"
// ("MXF files are copied without metadata" for a plain copy).
QString notHeldNote(const FileFormat &format, const QStringList &fields);

} // namespace tagmoor::writers
