#pragma once
// Where the parts of a FLAC file lie, as its metadata block headers give them:
// the bytes before the "fLaC" mark (an ID3v2 tag), the metadata blocks, the
// audio frames after the last block, and an ID3v1 tag at the end. Only the
// headers are read, and each length is checked against the file's size.

#include <QList>
#include <QString>
#include <QtGlobal>

namespace tagmoor::media {

enum class FlacBlockType : quint8 {
    StreamInfo = 0,
    Padding = 1,
    Application = 2,
    SeekTable = 3,
    VorbisComment = 4,
    CueSheet = 5,
    Picture = 6,
};

struct FlacBlock {
    FlacBlockType type = FlacBlockType::Padding;
    quint64 offset = 0; // of the block's data, after its 4-byte header
    quint32 length = 0;
};

struct FlacLayout {
    enum class Status { NotFlac, Broken, Read };
    Status status = Status::NotFlac;
    QString error;          // why the blocks of a Broken file cannot be read
    quint64 markOffset = 0; // where "fLaC" starts
    QList<FlacBlock> blocks; // in file order, STREAMINFO first
    quint64 audioStart = 0; // after the last block
    quint64 audioEnd = 0;   // the end of the file, before an ID3v1 tag
    quint64 size = 0;
};

// More blocks than any encoder writes: a file with more is refused.
constexpr int kMaxFlacBlocks = 4096;
// The largest block a 24-bit length can describe.
constexpr quint32 kMaxFlacBlockLength = 0xFFFFFF;
constexpr quint32 kStreamInfoLength = 34;

// fd: an open regular file of size bytes; its offset is left unchanged. A
// file without the mark (at its start or after an ID3v2 tag) is NotFlac; one
// whose blocks run past its end, never end, or do not start with a STREAMINFO
// is Broken.
FlacLayout readFlacLayout(int fd, quint64 size);

} // namespace tagmoor::media
