#pragma once
// Writes one new ID3v2.3 tag into a copy of an MP3 file through id3lib: copy,
// link, strip every tag type, clear, add the frames in the given order, padding
// and unsynchronisation off, update as ID3v2 only; then the UTF-16 repairs of
// Id3Mend.h. With carry-over, every frame of the source's tag that no new
// frame replaces follows the new frames (see Id3Frames.h). The copy is made
// in a temporary file beside the output and renamed into place when complete.

#include "platform/export/Id3TagFile.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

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

// output may equal an existing file only when replace is true.
Mp3TagResult writeMp3Copy(const QString &source, const QString &output, const Mp3TagRequest &request,
                          bool replace = true);

} // namespace tagmoor::media
