#pragma once
// The text tags of an audio file as the bytes it holds. TagLib drops a value
// that is not valid UTF-8; these let the reader show it (with replacement
// characters) and a writer carry its bytes over unchanged:
// Vorbis comments of FLAC and Ogg (Vorbis, Opus) files, the UTF-8 text frames
// of an ID3v2.3/2.4 tag (at the start of an MP3, in the ID3 chunk of a WAV or
// AIFF file) and the RIFF INFO texts of a WAV file.

#include "platform/media/MetadataItem.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

namespace tagmoor::media {

enum class RawTagKind { None, VorbisComment, Id3Text, RiffInfo };

// A run of a value's bytes in the file; an Ogg value may span pages.
struct RawValuePiece {
    qint64 offset = 0;
    qint64 length = 0;
    qint64 pageOffset = -1; // the Ogg page holding the run (its checksum covers it)
};

struct RawTextTag {
    RawTagKind kind = RawTagKind::None;
    QByteArray name;  // the Vorbis field name as written, the frame ID, the INFO chunk ID
    QByteArray value; // the value's bytes (a terminating zero left out)
    QList<RawValuePiece> pieces;
};

struct RawTextTags {
    QList<RawTextTag> tags; // a WAV file's INFO texts come before its ID3 chunk's

    // The tags whose values are not valid UTF-8.
    QList<RawTextTag> invalid() const;
    // The names (upper case) that hold a value that is not valid UTF-8.
    QList<QByteArray> namesWithInvalidValues() const;
    // The values of name (any case) as shown: joined by ", ", invalid bytes as U+FFFD.
    QString shownValues(QByteArrayView name) const;
    QStringList shownValueList(QByteArrayView name) const;
};

class ByteSource;

RawTextTags readRawTextTags(const QString &path);
RawTextTags readRawTextTags(const ByteSource &source);

// Writes bytes, of the value's own length, over tag's value in the file at path
// (Ogg page checksums renewed); false when the file cannot be written.
bool overwriteRawValue(const QString &path, const RawTextTag &tag, const QByteArray &bytes);

bool isValidUtf8(QByteArrayView bytes);

// Fills the ID3 text items (keys are frame IDs) that TagLib left empty with
// the texts of the tag read from path's bytes, invalid bytes as U+FFFD; the
// file is read only when there is such an item.
void mendId3Texts(MetadataItemList &items, const QString &path);

} // namespace tagmoor::media
