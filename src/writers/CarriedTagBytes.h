#pragma once
// Values that are not valid UTF-8 in the Vorbis comments (FLAC, Ogg), RIFF
// INFO texts (WAV) or ID3 text frames of a file TagLib is about to save:
// TagLib drops them. Each Vorbis or INFO value the edit leaves alone is given
// to TagLib as a placeholder of the same length, and after the save the
// placeholder is written over with the original bytes, so that a save of
// another field carries them unchanged. The ID3 tag is written as v2.3, which
// has no UTF-8: an ID3 frame is given its text as shown (U+FFFD for the
// invalid bytes), to be written as UTF-16.

#include "platform/media/RawTextTags.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace tagmoor::writers {

class CarriedTagBytes
{
public:
    // path: the file before the save; editedNames: the field names, INFO chunk
    // IDs and ID3 frame IDs (upper case) the edit sets or removes, whose old
    // values are not carried.
    CarriedTagBytes(const QString &path, const QList<QByteArray> &editedNames);

    bool isEmpty() const { return m_carried.isEmpty(); }
    // The names of tags of kind whose values TagLib must be given again.
    QList<QByteArray> names(media::RawTagKind kind) const;
    // The values of name in order: the valid ones as text, the others as their
    // placeholders (ID3 frames: as shown).
    QStringList valuesFor(const QByteArray &name) const;
    // Writes the original bytes over the placeholders in the saved file; false
    // (error set) when one of them is not found where TagLib wrote it.
    bool restore(const QString &path, QString *error) const;

private:
    struct Carried {
        media::RawTagKind kind = media::RawTagKind::None;
        QByteArray name;    // upper case
        int index = 0;      // among the values of name
        QByteArray bytes;
        QByteArray placeholder; // empty for an ID3 frame, whose bytes cannot be kept
    };
    media::RawTextTags m_before;
    QList<Carried> m_carried;
};

} // namespace tagmoor::writers
