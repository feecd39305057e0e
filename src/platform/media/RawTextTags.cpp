/*
 * Finds text tags in FLAC, Ogg, ID3v2, WAV and AIFF data and keeps each value's raw bytes together
 * with their file offsets. readRawTextTags picks a parser from the leading bytes, and the parsers
 * append to one shared tag list. The query methods then work on that list in memory, decoding
 * values only for checking or display. The offsets let overwriteRawValue replace a value in place
 * later, which holds only while the file's layout is the one that was read.
 */
#include "platform/media/RawTextTags.h"

#include "platform/NativeFile.h"
#include "platform/media/ChunkFile.h"
#include "platform/media/FileByteSource.h"

#include <QFile>
#include <QStringDecoder>

#include <array>
#include <optional>

namespace tagmoor::media {

namespace {

// Comment packets and metadata blocks larger than this are not read (a picture block can be large).
constexpr qint64 kMaxCommentBytes = 16 * 1024 * 1024;

// Callers check that four bytes exist at the offset. The quint8 casts matter because a signed char
// above 0x7f would otherwise spread its sign bits over the higher bytes.
quint32 le32(const QByteArray &b, qint64 at)
{
    return quint32(quint8(b[at])) | quint32(quint8(b[at + 1])) << 8 | quint32(quint8(b[at + 2])) << 16
           | quint32(quint8(b[at + 3])) << 24;
}

quint32 be32(const QByteArray &b, qint64 at)
{
    return quint32(quint8(b[at])) << 24 | quint32(quint8(b[at + 1])) << 16 | quint32(quint8(b[at + 2])) << 8
           | quint32(quint8(b[at + 3]));
}

// ID3v2 sizes carry seven bits per byte, so 00 00 02 01 means 2 * 128 + 1 = 257.
quint32 syncsafe(const QByteArray &b, qint64 at)
{
    return quint32(b[at] & 0x7f) << 21 | quint32(b[at + 1] & 0x7f) << 14 | quint32(b[at + 2] & 0x7f) << 7
           | quint32(b[at + 3] & 0x7f);
}

// Bytes read from the file, each run of them with its place in the file
// (an Ogg packet gathered from the segments of several pages).
struct PlacedBytes {
    QByteArray bytes;
    struct Run {
        qint64 start;      // in bytes
        qint64 fileOffset;
        qint64 length;
        // Start of the Ogg page that holds the run, or -1 where no page checksum has to be
        // renewed.
        qint64 pageOffset;
    };
    QList<Run> runs;

    void append(const QByteArray &data, qint64 fileOffset, qint64 pageOffset = -1)
    {
        // The run is recorded before the bytes are added, because its start is the buffer's size
        // up to now.
        runs.append({bytes.size(), fileOffset, data.size(), pageOffset});
        bytes += data;
    }

    // Maps a range of the gathered bytes back to the file by intersecting it with each run. With
    // two runs of 255 bytes, the range from 250 of length 10 gives two pieces of 5 bytes, the
    // second at the start of the second run.
    QList<RawValuePiece> piecesOf(qint64 start, qint64 length) const
    {
        QList<RawValuePiece> pieces;
        for (const Run &run : runs) {
            const qint64 from = std::max(start, run.start);
            const qint64 to = std::min(start + length, run.start + run.length);
            if (from < to)
                pieces.append({run.fileOffset + (from - run.start), to - from, run.pageOffset});
        }
        return pieces;
    }
};

// "vendor length, vendor, count, (length, NAME=value)..." from offset on.
void parseVorbisComment(const PlacedBytes &placed, qint64 at, QList<RawTextTag> &tags)
{
    const QByteArray &b = placed.bytes;
    if (at + 4 > b.size())
        return;
    // The length is widened to 64 bits before the addition, so a huge vendor length moves past the
    // end and fails the next check instead of wrapping round.
    at += 4 + qint64(le32(b, at));
    if (at + 4 > b.size())
        return;
    const quint32 count = le32(b, at);
    at += 4;
    // A count larger than the data can hold is harmless to the loop, which also ends when no room
    // is left for another length field.
    for (quint32 i = 0; i < count && at + 4 <= b.size(); ++i) {
        const qint64 length = le32(b, at);
        at += 4;
        if (at + length > b.size())
            return;
        const QByteArray entry = b.mid(at, length);
        const qsizetype equals = entry.indexOf('=');
        // Entries without '=' or with an empty name are passed over. For "TITLE=Hi" equals is 5,
        // so the value starts 6 bytes into the entry and is 8 - 5 - 1 = 2 bytes long.
        if (equals > 0)
            tags.append({RawTagKind::VorbisComment, entry.left(equals), entry.mid(equals + 1), placed.piecesOf(at + equals + 1, length - equals - 1)});
        at += length;
    }
}

// Gives the whole space the tag takes, or 0 when there is none, so the result serves directly as
// the offset of what follows. The stored size excludes the 10-byte header and the optional 10-byte
// footer, hence both additions.
qint64 id3TagSize(const ByteSource &source, qint64 at)
{
    const QByteArray header = source.bytesAt(at, 10);
    if (header.size() < 10 || !header.startsWith("ID3"))
        return 0;
    return 10 + qint64(syncsafe(header, 6)) + ((header[5] & 0x10) ? 10 : 0);
}

// Walks the metadata blocks from just after the "fLaC" marker and stops at the first comment block
// that is small enough, at the block flagged as last, or where the data ends.
void readFlac(const ByteSource &source, qint64 at, QList<RawTextTag> &tags)
{
    for (bool last = false; !last;) {
        const QByteArray header = source.bytesAt(at, 4);
        if (header.size() < 4)
            return;
        last = header[0] & 0x80;
        const int type = header[0] & 0x7f;
        // The first header byte holds the last-block flag and the type, so only the low 24 bits
        // are length: 84 00 01 00 is a last block of type 4 with 256 bytes.
        const qint64 length = qint64(be32(header, 0) & 0xffffff);
        if (type == 4 && length <= kMaxCommentBytes) {
            PlacedBytes placed;
            placed.append(source.bytesAt(at + 4, length), at + 4);
            parseVorbisComment(placed, 0, tags);
            return;
        }
        at += 4 + length;
    }
}

// The second packet of the file's first logical stream, the comment header of Vorbis and Opus.
void readOgg(const ByteSource &source, QList<RawTextTag> &tags)
{
    PlacedBytes packet;
    int packetIndex = 0;
    QByteArray serial;
    for (qint64 at = 0; at + 27 <= source.size();) {
        const QByteArray header = source.bytesAt(at, 27);
        if (header.size() < 27 || !header.startsWith("OggS"))
            return;
        const int segmentCount = quint8(header[26]);
        const QByteArray segments = source.bytesAt(at + 27, segmentCount);
        if (segments.size() < segmentCount)
            return;
        qint64 bodySize = 0;
        for (char s : segments)
            bodySize += quint8(s);
        // The first page fixes the stream. Pages with another serial number are stepped over
        // whole, so interleaved streams don't mix into the packet.
        if (serial.isEmpty())
            serial = header.mid(14, 4);
        if (header.mid(14, 4) == serial) {
            qint64 offset = at + 27 + segmentCount;
            for (char s : segments) {
                const int size = quint8(s);
                if (packetIndex == 1 && size > 0)
                    packet.append(source.bytesAt(offset, size), offset, at);
                offset += size;
                // A segment shorter than 255 bytes ends a packet, while 255 means it goes on,
                // possibly on the next page. A 600-byte packet has segments of 255, 255 and 90;
                // one of 510 bytes ends with an empty segment, which is why size 0 counts here
                // though it adds no bytes.
                if (size < 255 && ++packetIndex > 1) {
                    if (packetIndex == 2) {
                        const QByteArray &b = packet.bytes;
                        // The offsets 7 and 8 skip the signature, after which both codecs use the
                        // same comment layout. Other codecs yield no tags.
                        if (b.startsWith("\x03vorbis"))
                            parseVorbisComment(packet, 7, tags);
                        else if (b.startsWith("OpusTags"))
                            parseVorbisComment(packet, 8, tags);
                    }
                    return;
                }
                if (packet.bytes.size() > kMaxCommentBytes)
                    return;
            }
        }
        at += 27 + segmentCount + bodySize;
    }
}

// The UTF-8 text frames (T***, encoding 3) of the ID3v2.3 or 2.4 tag at
// start, read no further than limit; frames that are compressed, encrypted
// or unsynchronised are passed by.
void readId3Texts(const ByteSource &source, qint64 start, qint64 limit, QList<RawTextTag> &tags)
{
    const QByteArray header = source.bytesAt(start, 10);
    const int version = header.size() == 10 && header.startsWith("ID3") ? header[3] : 0;
    if ((version != 3 && version != 4) || (header[5] & 0x80))
        return;
    // The tag's own size may claim more than its chunk or file holds, so the smaller end wins.
    const qint64 end = std::min(start + 10 + qint64(syncsafe(header, 6)), limit);
    qint64 at = start + 10;
    if (header[5] & 0x40) {
        const QByteArray extended = source.bytesAt(at, 4);
        if (extended.size() < 4)
            return;
        // The 2.4 size counts its own four bytes and is syncsafe; the 2.3 size is a plain number
        // that leaves them out.
        at += version == 4 ? qint64(syncsafe(extended, 0)) : 4 + qint64(be32(extended, 0));
    }
    while (at + 10 <= end) {
        const QByteArray frame = source.bytesAt(at, 10);
        // A zero where a frame ID should start marks the padding after the last frame.
        if (frame.size() < 10 || frame[0] == 0)
            return;
        const qint64 size = version == 4 ? qint64(syncsafe(frame, 4)) : qint64(be32(frame, 4));
        const char flags = frame[9];
        // The format flags sit in different bits: the low four in 2.4, the top three in 2.3. A
        // frame with one of them set may hold more than, or something other than, plain text, but
        // its size still leads to the next frame.
        const bool plain = version == 4 ? !(flags & 0x0f) : !(flags & 0xe0);
        const QByteArray id = frame.left(4);
        // TXXX is left out because its text begins with a description. A size of 1 would be the
        // encoding byte alone.
        if (plain && id.startsWith('T') && id != "TXXX" && size > 1 && size <= kMaxCommentBytes && at + 10 + size <= end) {
            // File position of text[1], the first byte after the encoding byte; the piece offsets
            // below subtract 1 for that reason. For the text 03 'A' 00 'B', the second value has
            // from 3 and lies at textStart + 2.
            const qint64 textStart = at + 11;
            const QByteArray text = source.bytesAt(at + 10, size);
            if (text.startsWith('\x03')) {
                // Several values are separated by zero bytes (2.4).
                qint64 from = 1;
                while (from < text.size()) {
                    qint64 nul = text.indexOf('\0', from);
                    if (nul < 0)
                        nul = text.size();
                    // Empty values, such as those made by a terminating or doubled zero, add no
                    // tag.
                    if (nul > from)
                        tags.append({RawTagKind::Id3Text, id, text.mid(from, nul - from),
                                     {{textStart + from - 1, nul - from, -1}}});
                    from = nul + 1;
                }
            }
        }
        at += 10 + size;
    }
}

// The ID3 chunk of a WAV ("id3 " or "ID3 ") or AIFF ("ID3 ") file.
void readId3Chunk(const ByteSource &source, const ChunkList &list, QList<RawTextTag> &tags)
{
    for (const Chunk &c : list.chunks)
        if (c.id == "ID3 " || c.id == "id3 ") {
            readId3Texts(source, c.dataOffset, c.dataOffset + c.dataSize, tags);
            return;
        }
}

void readRiffInfo(const ByteSource &source, const ChunkList &list, QList<RawTextTag> &tags)
{
    for (const Chunk &c : list.chunks) {
        if (c.id != "LIST" || source.bytesAt(c.dataOffset, 4) != "INFO")
            continue;
        for (const Chunk &f : readListChunks(source, c)) {
            if (f.dataSize > kMaxCommentBytes)
                continue;
            QByteArray value = source.bytesAt(f.dataOffset, f.dataSize);
            const qsizetype nul = value.indexOf('\0');
            if (nul >= 0)
                value.truncate(nul);
            // The piece covers just the text before the first zero, so an overwrite leaves the
            // terminator and whatever follows it in place.
            tags.append({RawTagKind::RiffInfo, f.id, value, {{f.dataOffset, value.size(), -1}}});
        }
    }
}

// Ogg's checksum starts from zero, takes the high bit first and has no final inversion, so the
// common zlib CRC-32 can't stand in for it. The caller must zero the page's checksum field first.
quint32 oggCrc(const QByteArray &page)
{
    static const auto table = [] {
        std::array<quint32, 256> t{};
        for (quint32 i = 0; i < 256; ++i) {
            quint32 r = i << 24;
            for (int k = 0; k < 8; ++k)
                r = (r & 0x80000000u) ? (r << 1) ^ 0x04c11db7u : r << 1;
            t[i] = r;
        }
        return t;
    }();
    quint32 crc = 0;
    for (char c : page)
        crc = (crc << 8) ^ table[((crc >> 24) ^ quint8(c)) & 0xff];
    return crc;
}

} // namespace

bool isValidUtf8(QByteArrayView bytes)
{
    // Stateless makes a sequence cut off at the end of the bytes an error, where a stateful
    // decoder would wait for the rest in a later call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes); // decoding is lazy: only the conversion runs it
    Q_UNUSED(text)
    return !decoder.hasError();
}

QList<RawTextTag> RawTextTags::invalid() const
{
    QList<RawTextTag> found;
    for (const RawTextTag &tag : tags)
        if (!isValidUtf8(tag.value))
            found.append(tag);
    return found;
}

// Upper-casing before the lookup merges spellings, so invalid values under "artist" and "ARTIST"
// give one entry, in order of first appearance.
QList<QByteArray> RawTextTags::namesWithInvalidValues() const
{
    QList<QByteArray> names;
    for (const RawTextTag &tag : invalid())
        if (!names.contains(tag.name.toUpper()))
            names << tag.name.toUpper();
    return names;
}

// Keeps the values apart and in tag order, for callers that can't use the joined text because a
// value may itself contain ", ".
QStringList RawTextTags::shownValueList(QByteArrayView name) const
{
    QStringList values;
    for (const RawTextTag &tag : tags)
        if (tag.name.compare(name, Qt::CaseInsensitive) == 0)
            values << QString::fromUtf8(tag.value);
    return values;
}

QString RawTextTags::shownValues(QByteArrayView name) const
{
    return shownValueList(name).join(QStringLiteral(", "));
}

// A file that can't be opened gives an empty result, the same as a file without tags.
RawTextTags readRawTextTags(const QString &path)
{
    const std::unique_ptr<FileByteSource> source = FileByteSource::open(path);
    return source ? readRawTextTags(*source) : RawTextTags();
}

RawTextTags readRawTextTags(const ByteSource &source)
{
    RawTextTags result;
    const QByteArray head = source.bytesAt(0, 12);
    const qint64 afterId3 = id3TagSize(source, 0);
    // This test comes first because a FLAC file may have an ID3 tag in front; its Vorbis comments
    // are then read and the ID3 tag is ignored. Without a tag, afterId3 is 0 and the marker is
    // looked for at the file's start.
    if (source.bytesAt(afterId3, 4) == "fLaC") {
        readFlac(source, afterId3 + 4, result.tags);
    } else if (head.startsWith("OggS")) {
        readOgg(source, result.tags);
    } else if (head.startsWith("ID3")) {
        readId3Texts(source, 0, source.size(), result.tags);
    } else if (head.startsWith("RIFF") || head.startsWith("RF64") || head.startsWith("FORM")) {
        const ChunkList chunks = readChunks(source);
        if (chunks.formType == "WAVE")
            readRiffInfo(source, chunks, result.tags);
        if (chunks.formType == "WAVE" || chunks.formType == "AIFF" || chunks.formType == "AIFC")
            readId3Chunk(source, chunks, result.tags);
    }
    return result;
}

void mendId3Texts(MetadataItemList &items, const QString &path)
{
    std::optional<RawTextTags> raw;
    for (MetadataItem &item : items) {
        if (item.keySpace != kKeySpaceID3 || !item.isText() || !item.stringValue().isEmpty())
            continue;
        // Read at the first item that needs it and kept for the rest, so the file is parsed at
        // most once per call.
        if (!raw)
            raw = readRawTextTags(path);
        // An item stays empty when the raw tag has no text for its frame ID either. Several values
        // of one frame arrive joined.
        if (const QString shown = raw->shownValues(item.key.toLatin1()); !shown.isEmpty())
            item.value = shown;
    }
}

// The new bytes must match the old length because sizes, segment tables and offsets in the file
// stay as they are. Value bytes are written first, then the checksum of each page they touched.
bool overwriteRawValue(const QString &path, const RawTextTag &tag, const QByteArray &bytes)
{
    if (bytes.size() != tag.value.size())
        return false;
    QFile file;
    if (!openFile(file, path, QIODevice::ReadWrite | QIODevice::ExistingOnly))
        return false;
    qint64 used = 0;
    QList<qint64> pages;
    for (const RawValuePiece &piece : tag.pieces) {
        if (!file.seek(piece.offset) || file.write(bytes.constData() + used, piece.length) != piece.length)
            return false;
        used += piece.length;
        // Several pieces often lie on one page, since each segment is a run of its own; listing
        // the page once avoids repeating its checksum.
        if (piece.pageOffset >= 0 && !pages.contains(piece.pageOffset))
            pages.append(piece.pageOffset);
    }
    for (qint64 page : pages) {
        if (!file.seek(page))
            return false;
        QByteArray header = file.read(27);
        if (header.size() < 27)
            return false;
        const QByteArray segments = file.read(quint8(header[26]));
        qint64 body = 0;
        for (char s : segments)
            body += quint8(s);
        QByteArray whole = header + segments + file.read(body);
        // The checksum is defined over the page with its own field, bytes 22 to 25, set to zero.
        // The page is read back here after the value was written, so the sum covers the new bytes.
        whole.replace(22, 4, QByteArray(4, '\0'));
        const quint32 crc = oggCrc(whole);
        const char le[4] = {char(crc), char(crc >> 8), char(crc >> 16), char(crc >> 24)};
        if (!file.seek(page + 22) || file.write(le, 4) != 4)
            return false;
    }
    // The pieces must add up to the whole value; a tag with a value but no pieces therefore
    // reports failure. flush brings errors in buffered writes into the result.
    return used == bytes.size() && file.flush();
}

} // namespace tagmoor::media
