#pragma once
// The frames of the ID3v2 tag at the start of an MP3 file as ID3v2.3 frames,
// so that a new v2.3 tag can carry them over: v2.3 frames byte for byte,
// v2.2 frames under their v2.3 IDs, v2.4 frames with v2.3 headers and their
// UTF-8 texts as UTF-16. A file with an ID3v1 tag but no ID3v2 tag gives the
// v1 fields as frames. Frames that have no v2.3 form (compressed or encrypted
// v2.4 frames, unknown v2.2 IDs) are left out and named in dropped.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace tagmoor::media {

struct Id3RawFrame {
    QByteArray id;      // four characters
    QByteArray bytes;   // the whole v2.3 frame: header and payload
    QByteArray payload() const { return bytes.mid(10); }
    // COMM, USLT, TXXX, WXXX: the description; empty for other frames.
    QString description() const;
    // APIC: the picture type; -1 for other frames.
    int pictureType() const;
};

struct Id3SourceFrames {
    QList<Id3RawFrame> frames;
    QStringList dropped;
    QString error; // set when the source's tag could not be read: its frames would be lost
};

Id3SourceFrames id3v23FramesOf(const QString &path);

// A v2.3 frame from an ID and payload (flags clear).
Id3RawFrame id3v23Frame(const QByteArray &id, const QByteArray &payload);

} // namespace tagmoor::media
