#pragma once
// Values that are not valid UTF-8 in the Vorbis comments (FLAC, Ogg) or RIFF
// INFO texts (WAV) of a file TagLib is about to save: TagLib drops them. Each
// one the edit leaves alone is given to TagLib as a placeholder of the same
// length, and after the save the placeholder is written over with the
// original bytes, so that a save of another field carries them unchanged.

#include "platform/media/RawTextTags.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace tagmoor::writers {

class CarriedTagBytes
{
public:
    // path: the file before the save; editedNames: the field names (upper case)
    // the edit sets or removes, whose old values are not carried.
    CarriedTagBytes(const QString &path, const QList<QByteArray> &editedNames);

    bool isEmpty() const { return m_carried.isEmpty(); }
    // The names whose values TagLib must be given again.
    QList<QByteArray> names() const;
    // The values of name in order: the valid ones as text, the others as their placeholders.
    QStringList valuesFor(const QByteArray &name) const;
    // Writes the original bytes over the placeholders in the saved file; false
    // (error set) when one of them is not found where TagLib wrote it.
    bool restore(const QString &path, QString *error) const;

private:
    struct Carried {
        QByteArray name;    // upper case
        int index = 0;      // among the values of name
        QByteArray bytes;
        QByteArray placeholder;
    };
    media::RawTextTags m_before;
    QList<Carried> m_carried;
};

} // namespace tagmoor::writers
