/*
 * Maps a FLAC file: an optional ID3v2 tag, the fLaC mark, the chain of metadata blocks and the
 * audio range behind them. readFlacLayout() steps from header to header without reading block
 * contents. Without the mark the layout comes back with its initial status, whereas a faulty chain
 * after the mark goes through broken().
 */
#include "platform/export/FlacLayout.h"

#include "platform/export/TopLevelBoxes.h"

#include <cstring>

namespace tagmoor::media {

namespace {

constexpr quint64 kId3HeaderSize = 10;
constexpr quint64 kId3v1Size = 128;

// count bytes at offset as unsigned values; false on a short read.
bool readAt(int fd, quint64 offset, unsigned char *bytes, size_t count)
{
    QByteArray read;
    if (!readExactly(fd, offset, count, &read))
        return false;
    std::memcpy(bytes, read.constData(), count);
    return true;
}

// The size of an ID3v2 tag at the start of the file (its footer included), 0 without one.
quint64 id3v2Size(int fd, quint64 size)
{
    unsigned char h[kId3HeaderSize];
    if (size < kId3HeaderSize || !readAt(fd, 0, h, sizeof h) || h[0] != 'I' || h[1] != 'D' || h[2] != '3'
        || h[3] == 0xFF || h[4] == 0xFF)
        return 0;
    quint64 body = 0;
    // The length has seven bits per byte, so a byte with its high bit set means no valid tag.
    // Bytes 0 0 2 1 give 2 * 128 + 1 = 257, and with the 10-byte header the tag takes 267.
    for (int i = 6; i < 10; ++i) {
        if (h[i] & 0x80)
            return 0;
        body = (body << 7) | h[i];
    }
    // The footer flag counts only from version 4 on and adds another 10 bytes.
    const bool footer = h[3] >= 4 && (h[5] & 0x10);
    return kId3HeaderSize + body + (footer ? kId3HeaderSize : 0);
}

FlacLayout broken(FlacLayout layout, const QString &why)
{
    layout.status = FlacLayout::Status::Broken;
    layout.error = why;
    // Drops the blocks gathered so far, so a broken layout carries no partial list.
    layout.blocks.clear();
    return layout;
}

} // namespace

FlacLayout readFlacLayout(int fd, quint64 size)
{
    FlacLayout layout;
    layout.size = size;
    layout.markOffset = id3v2Size(fd, size);
    unsigned char mark[4];
    if (layout.markOffset + 4 > size || !readAt(fd, layout.markOffset, mark, 4) || mark[0] != 'f' || mark[1] != 'L'
        || mark[2] != 'a' || mark[3] != 'C')
        return layout;
    layout.status = FlacLayout::Status::Read;
    quint64 at = layout.markOffset + 4;
    for (bool last = false; !last;) {
        const int index = int(layout.blocks.size()) + 1;
        if (index > kMaxFlacBlocks)
            return broken(layout, QStringLiteral("there are more than %1 metadata blocks").arg(kMaxFlacBlocks));
        unsigned char h[4];
        if (at + 4 > size || !readAt(fd, at, h, 4))
            return broken(layout, QStringLiteral("the file ends before the last metadata block"));
        // The top bit marks the last block and the other seven are the type; the length is 24
        // bits, high byte first.
        last = (h[0] & 0x80) != 0;
        FlacBlock block;
        block.type = FlacBlockType(h[0] & 0x7F);
        block.offset = at + 4;
        block.length = (quint32(h[1]) << 16) | (quint32(h[2]) << 8) | quint32(h[3]);
        if (quint8(block.type) == 0x7F)
            return broken(layout, QStringLiteral("metadata block %1 has the invalid type 127").arg(index));
        // Both sides must agree: block 1 has to be a STREAMINFO and a later one must not be.
        if ((index == 1) != (block.type == FlacBlockType::StreamInfo))
            return broken(layout, index == 1 ? QStringLiteral("the first metadata block is not a STREAMINFO")
                                             : QStringLiteral("metadata block %1 is a second STREAMINFO").arg(index));
        if (block.type == FlacBlockType::StreamInfo && block.length != kStreamInfoLength)
            return broken(layout, QStringLiteral("the STREAMINFO block holds %1 bytes instead of %2")
                                      .arg(block.length).arg(kStreamInfoLength));
        // The subtraction cannot wrap, as at + 4 was checked against size above.
        if (block.length > size - block.offset)
            return broken(layout, QStringLiteral("metadata block %1 (%2 bytes) runs past the end of the file")
                                      .arg(index).arg(block.length));
        layout.blocks.append(block);
        at = block.offset + block.length;
    }
    layout.audioStart = at;
    layout.audioEnd = size;
    unsigned char tag[3];
    // The size check keeps these 128 bytes clear of the metadata, so block contents that happen to
    // read TAG are not taken for a trailing tag.
    if (size - at >= kId3v1Size && readAt(fd, size - kId3v1Size, tag, 3) && tag[0] == 'T' && tag[1] == 'A'
        && tag[2] == 'G')
        layout.audioEnd = size - kId3v1Size;
    return layout;
}

} // namespace tagmoor::media
