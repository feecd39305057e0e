#pragma once
// Writes one new ID3v2.3 tag into an MP3 file after removing every tag it had
// (ID3v1, ID3v2, Lyrics3, Lyrics3 v2, MusicMatch); no padding, no
// unsynchronisation. Text frames are UTF-16 with a byte-order mark.

#include <QByteArray>
#include <QList>
#include <QString>

namespace tagmoor::writers {

struct Id3Frame {
    QByteArray id;      // "TIT2", "COMM", "APIC", ...
    QString text;       // text frames
    QByteArray picture; // APIC: encoded picture
    QString mimeType;   // APIC: "image/jpeg" or "image/png"
};

class Id3TagWriter
{
public:
    virtual ~Id3TagWriter() = default;
    // Rewrites the file's tags in place; false (with error) when the file could not be changed.
    virtual bool replaceTags(const QString &path, const QList<Id3Frame> &frames, QString *error) = 0;
};

// The id3lib implementation.
class Id3libTagWriter : public Id3TagWriter
{
public:
    bool replaceTags(const QString &path, const QList<Id3Frame> &frames, QString *error) override;
};

} // namespace tagmoor::writers
