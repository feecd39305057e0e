#pragma once
// Writes a copy of an MP3 file with one new ID3v2.3 tag made by id3lib: the
// frames in the given order, padding and unsynchronisation off, then the
// UTF-16 repairs of Id3Mend.h; every tag of the source (ID3v2, ID3v1,
// Lyrics3, MusicMatch) is left out, the audio between them copied unchanged.
// With carry-over, every frame of the source's tag that no new frame replaces
// follows the new frames (see Id3Frames.h). The copy is written in one pass
// into a temporary file beside the output and renamed into place when
// complete.

#include "platform/export/Id3TagBuilder.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

namespace tagmoor::media {

struct Mp3TagRequest {
    QList<QPair<Id3Frame, QString>> frames;  // in the order to add; an empty text only removes
    QByteArray picture;                      // APIC data; empty: no picture frame
    // Keep the source's other frames. A new frame replaces the source's frames
    // of its ID (COMM: the one without description; a picture: the front cover).
    bool carryOver = false;
};

struct Mp3TagResult {
    bool ok = false;
    QString error;
    QStringList droppedFrames; // source frames with no ID3v2.3 form
};

// Why a finished copy (at the given temporary path) must not take the
// output's name; empty when it may.
using Mp3CopyCheck = std::function<QString(const QString &copy)>;

// output may equal an existing file only when replace is true. A copy that
// check refuses fails with its reason and leaves output as it was.
Mp3TagResult writeMp3Copy(const QString &source, const QString &output, const Mp3TagRequest &request,
                          bool replace = true, const Mp3CopyCheck &check = {});

} // namespace tagmoor::media
