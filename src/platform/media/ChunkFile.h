#pragma once
// The chunks of an IFF/RIFF file (AIFF, AIFF-C, WAV, RF64): id, offset and
// size of each top-level chunk inside the form, and of the sub-chunks of a
// LIST. Sizes are checked against the file; a damaged chunk ends the list.

#include "platform/media/ByteSource.h"

#include <QByteArray>
#include <QList>

namespace tagmoor::media {

struct Chunk {
    QByteArray id;        // four bytes
    qint64 dataOffset = 0;
    qint64 dataSize = 0;
};

struct ChunkList {
    QByteArray formType;  // "AIFF", "AIFC", "WAVE"; empty when the file is no IFF/RIFF form
    bool bigEndian = true;
    QList<Chunk> chunks;
    bool damaged = false;
};

// Top-level chunks of an AIFF (FORM) or WAV (RIFF/RF64) file.
ChunkList readChunks(const ByteSource &source);
// Sub-chunks of a LIST chunk's data (after its four-byte list type), little-endian.
QList<Chunk> readListChunks(const ByteSource &source, const Chunk &list);

} // namespace tagmoor::media
