#pragma once
// Writes a copy of an MP3 file whose tags are all replaced by one new ID3v2.3
// tag (ID3v1, ID3v2, Lyrics3, Lyrics3 v2 and MusicMatch removed; no padding,
// no unsynchronisation): the given frames, and with keepOtherFrames every
// frame of the source's tag that they do not replace (a frame with an empty
// text only removes). The copy appears at the output only when complete.

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

namespace tagmoor::writers {

struct Id3Frame {
    QByteArray id;      // "TIT2", "COMM", "APIC", ...
    QString text;       // text frames
    QByteArray picture; // APIC: encoded picture (JPEG or PNG)
    QString mimeType;   // APIC: "image/jpeg" or "image/png"
};

// Why a finished copy (at its temporary path) must not take the output's name; empty when it may.
using CopyCheck = std::function<QString(const QString &copy)>;

class Id3TagWriter
{
public:
    virtual ~Id3TagWriter() = default;
    // False (with error) when the copy could not be made or tagged, or check
    // refused it; then output is left as it was.
    virtual bool writeCopy(const QString &source, const QString &output, const QList<Id3Frame> &frames,
                           bool keepOtherFrames, const CopyCheck &check, QString *error) = 0;
};

// Through the media layer's id3lib operations.
class Id3libTagWriter : public Id3TagWriter
{
public:
    bool writeCopy(const QString &source, const QString &output, const QList<Id3Frame> &frames,
                   bool keepOtherFrames, const CopyCheck &check, QString *error) override;
};

} // namespace tagmoor::writers
