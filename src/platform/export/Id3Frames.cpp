/*
 * Turns the tag of an MP3 file into a list of ID3v2.3 frames. id3v23FramesOf reads the ten-byte
 * tag header, undoes what applies to the whole tag (unsynchronisation, extended header) and hands
 * the body to readV22 or readV24OrV23; without an ID3v2 header it tries the last 128 bytes with
 * readV1. Converted frames are built by id3v23Frame, after v23Payload has re-encoded the v2.4
 * ones, while v2.3 frames are copied whole. Results gather in one Id3SourceFrames, where error is
 * set when the tag as a whole is given up and dropped names single frames left behind.
 */
#include "platform/export/Id3Frames.h"

#include "platform/NativeFile.h"
#include "platform/export/BoxBytes.h"

#include <QFile>
#include <QStringDecoder>

namespace tagmoor::media {

namespace {

// Checked before the body is read, since a syncsafe size can claim up to 256 MB of memory.
constexpr qint64 kMaxTagBytes = 64 * 1024 * 1024;

// Four bytes of seven bits each, high bits ignored: 00 00 02 01 is 2 * 128 + 1 = 257.
quint32 syncsafe(const char *p)
{
    return (quint32(uchar(p[0]) & 0x7F) << 21) | (quint32(uchar(p[1]) & 0x7F) << 14)
        | (quint32(uchar(p[2]) & 0x7F) << 7) | quint32(uchar(p[3]) & 0x7F);
}

// Drops the one zero that unsynchronisation puts after each FF: FF 00 E0 becomes FF E0, and FF 00
// 00 becomes FF 00.
QByteArray deunsynchronised(const QByteArray &data)
{
    QByteArray out;
    out.reserve(data.size());
    for (qsizetype i = 0; i < data.size(); ++i) {
        out += data.at(i);
        if (uchar(data.at(i)) == 0xFF && i + 1 < data.size() && data.at(i + 1) == 0)
            ++i;
    }
    return out;
}

// Also how the frame loops notice padding: its zero bytes are no valid ID, so the walk ends there.
bool isFrameId(const QByteArray &id)
{
    for (char c : id)
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    return !id.isEmpty();
}

// v2.2 IDs with a v2.3 counterpart (iTunes' own ones included).
const char *const kV22[][2] = {
    {"BUF", "RBUF"}, {"CNT", "PCNT"}, {"COM", "COMM"}, {"CRA", "AENC"}, {"ETC", "ETCO"}, {"EQU", "EQUA"},
    {"GEO", "GEOB"}, {"IPL", "IPLS"}, {"LNK", "LINK"}, {"MCI", "MCDI"}, {"MLL", "MLLT"}, {"PIC", "APIC"},
    {"POP", "POPM"}, {"REV", "RVRB"}, {"RVA", "RVAD"}, {"SLT", "SYLT"}, {"STC", "SYTC"}, {"TAL", "TALB"},
    {"TBP", "TBPM"}, {"TCM", "TCOM"}, {"TCO", "TCON"}, {"TCP", "TCMP"}, {"TCR", "TCOP"}, {"TDA", "TDAT"},
    {"TDY", "TDLY"}, {"TEN", "TENC"}, {"TFT", "TFLT"}, {"TIM", "TIME"}, {"TKE", "TKEY"}, {"TLA", "TLAN"},
    {"TLE", "TLEN"}, {"TMT", "TMED"}, {"TOA", "TOPE"}, {"TOF", "TOFN"}, {"TOL", "TOLY"}, {"TOR", "TORY"},
    {"TOT", "TOAL"}, {"TP1", "TPE1"}, {"TP2", "TPE2"}, {"TP3", "TPE3"}, {"TP4", "TPE4"}, {"TPA", "TPOS"},
    {"TPB", "TPUB"}, {"TRC", "TSRC"}, {"TRD", "TRDA"}, {"TRK", "TRCK"}, {"TS2", "TSO2"}, {"TSA", "TSOA"},
    {"TSC", "TSOC"}, {"TSI", "TSIZ"}, {"TSP", "TSOP"}, {"TSS", "TSSE"}, {"TST", "TSOT"}, {"TT1", "TIT1"},
    {"TT2", "TIT2"}, {"TT3", "TIT3"}, {"TXT", "TEXT"}, {"TXX", "TXXX"}, {"TYE", "TYER"}, {"UFI", "UFID"},
    {"ULT", "USLT"}, {"WAF", "WOAF"}, {"WAR", "WOAR"}, {"WAS", "WOAS"}, {"WCM", "WCOM"}, {"WCP", "WCOP"},
    {"WPB", "WPUB"}, {"WXX", "WXXX"}, {"GP1", "GRP1"}, {"MVN", "MVNM"}, {"MVI", "MVIN"},
};

// An empty result means there is no v2.3 counterpart; readV22 then lists the frame as dropped.
QByteArray v23IdForV22(const QByteArray &id)
{
    for (const auto &row : kV22)
        if (id == row[0])
            return row[1];
    return {};
}

// Text of an encoded string (0 Latin-1, 1 UTF-16 with BOM, 2 UTF-16BE, 3 UTF-8).
QString decodeText(char encoding, const QByteArray &bytes)
{
    switch (encoding) {
    case 0: return QString::fromLatin1(bytes);
    case 1:
    case 2: {
        QByteArray b = bytes;
        bool little = encoding == 1;
        // A byte-order mark wins over the declared encoding and is removed, so it does not end up
        // in the text.
        if (b.size() >= 2 && uchar(b[0]) == 0xFF && uchar(b[1]) == 0xFE) {
            little = true;
            b.remove(0, 2);
        } else if (b.size() >= 2 && uchar(b[0]) == 0xFE && uchar(b[1]) == 0xFF) {
            little = false;
            b.remove(0, 2);
        } else if (encoding == 1) {
            little = false; // no mark: big-endian
        }
        QString out;
        // Takes whole code units only; an odd last byte is ignored.
        for (qsizetype i = 0; i + 1 < b.size(); i += 2) {
            const ushort u = little ? ushort(uchar(b[i]) | (uchar(b[i + 1]) << 8)) : ushort((uchar(b[i]) << 8) | uchar(b[i + 1]));
            out += QChar(u);
        }
        return out;
    }
    default: return QString::fromUtf8(bytes);
    }
}

// Little-endian with the mark in front: "A" gives FF FE 41 00, and an empty text still gives the
// mark alone. No terminator is added; callers append it where a field needs one.
QByteArray utf16WithMark(const QString &text)
{
    QByteArray out("\xFF\xFE", 2);
    for (QChar c : text) {
        out += char(c.unicode() & 0xFF);
        out += char(c.unicode() >> 8);
    }
    return out;
}

// Splits encoded strings at their terminators (one or two zero bytes by encoding).
QList<QByteArray> splitStrings(char encoding, const QByteArray &data, int count)
{
    QList<QByteArray> parts;
    const bool wide = encoding == 1 || encoding == 2;
    qsizetype at = 0;
    // Splits at most count - 1 times, so the last part keeps everything left, zero bytes included;
    // picture data depends on this. With too few terminators the list is shorter, which is why
    // callers use value(1).
    while (int(parts.size()) < count - 1 && at <= data.size()) {
        qsizetype end = at;
        if (wide) {
            // Steps by whole code units. In the little-endian units 41 00 00 01 the two middle
            // zeros belong to different characters and must not count as a terminator.
            while (end + 1 < data.size() && !(data[end] == 0 && data[end + 1] == 0))
                end += 2;
        } else {
            while (end < data.size() && data[end] != 0)
                ++end;
        }
        // No terminator before the end: the rest becomes the last part below.
        if (end >= data.size() - (wide ? 1 : 0))
            break;
        parts << data.mid(at, end - at);
        at = end + (wide ? 2 : 1);
    }
    parts << data.mid(at);
    return parts;
}

// The payload of a v2.4 frame in v2.3 terms: texts in UTF-8 or UTF-16BE
// become UTF-16 with a byte-order mark, several values one "/"-joined value.
QByteArray v23Payload(const QByteArray &id, const QByteArray &payload)
{
    if (payload.isEmpty())
        return payload;
    const char enc = payload.at(0);
    const bool reencode = enc == 2 || enc == 3;
    const auto text = [enc](const QByteArray &b) { return decodeText(enc, b); };
    const auto terminator = QByteArray(2, '\0');
    // TXXX starts with T too but holds a description and a value, so it is handled further down.
    if (id.startsWith('T') && id != "TXXX") {
        // Latin-1 and marked UTF-16 are valid in v2.3 already; only a zero inside, which separates
        // values or ends the text, calls for a rewrite.
        if (!reencode && !payload.mid(1).contains(enc == 1 ? QByteArray(2, '\0') : QByteArray(1, '\0')))
            return payload;
        QStringList values;
        // Empty parts are skipped because a trailing terminator produces one. UTF-8 "Rock", zero,
        // "Pop", zero becomes "Rock/Pop".
        for (const QByteArray &part : splitStrings(enc, payload.mid(1), 1000))
            if (!part.isEmpty())
                values << text(part);
        return QByteArray(1, '\1') + utf16WithMark(values.join(QLatin1Char('/')));
    }
    if (!reencode)
        return payload;
    if (id == "TXXX" || id == "WXXX") {
        const QList<QByteArray> parts = splitStrings(enc, payload.mid(1), 2);
        const QByteArray value = parts.value(1);
        // The value of WXXX is a URL, which has no encoding of its own, so its bytes pass
        // unchanged.
        return QByteArray(1, '\1') + utf16WithMark(text(parts.value(0))) + terminator
            + (id == "WXXX" ? value : utf16WithMark(text(value)));
    }
    if (id == "COMM" || id == "USLT") {
        // One encoding byte and three of language come before the description.
        if (payload.size() < 4)
            return payload;
        const QList<QByteArray> parts = splitStrings(enc, payload.mid(4), 2);
        return QByteArray(1, '\1') + payload.mid(1, 3) + utf16WithMark(text(parts.value(0))) + terminator
            + utf16WithMark(text(parts.value(1)));
    }
    if (id == "APIC") {
        const qsizetype mimeEnd = payload.indexOf('\0', 1);
        if (mimeEnd < 0 || mimeEnd + 2 > payload.size())
            return payload;
        // mimeEnd bytes from index 1 reach up to and including the zero. For "image/png" the zero
        // is at 10, the picture type at 11 and the description starts at 12.
        const QByteArray head = payload.mid(1, mimeEnd); // MIME type, its zero, then the picture type
        const QList<QByteArray> parts = splitStrings(enc, payload.mid(mimeEnd + 2), 2);
        return QByteArray(1, '\1') + head + payload.mid(mimeEnd + 1, 1) + utf16WithMark(text(parts.value(0)))
            + terminator + parts.value(1);
    }
    return payload;
}

void readV24OrV23(int version, const QByteArray &body, Id3SourceFrames &out)
{
    qsizetype pos = 0;
    while (pos + 10 <= body.size()) {
        const QByteArray id = body.mid(pos, 4);
        if (!isFrameId(id))
            break;
        // v2.4 frame sizes are syncsafe, v2.3 ones plain 32-bit numbers; the two differ from 128
        // bytes upwards.
        const quint32 size = version == 4 ? syncsafe(body.constData() + pos + 4)
                                          : boxbytes::getU32(body.constData() + pos + 4);
        // A frame that claims more than the body holds ends the walk; the frames before it are
        // kept.
        if (size > quint32(body.size() - pos - 10))
            break;
        const QByteArray frame = body.mid(pos, 10 + qsizetype(size));
        pos += 10 + qsizetype(size);
        if (version == 3) {
            out.frames.append({id, frame});
            continue;
        }
        const uchar status = uchar(frame.at(8));
        const uchar format = uchar(frame.at(9));
        if (format & 0x4C) { // grouping, compression, encryption
            out.dropped << QString::fromLatin1(id);
            continue;
        }
        QByteArray payload = frame.mid(10);
        // Unsynchronisation is undone before the four length bytes are cut off, as it was applied
        // to the payload as stored.
        if (format & 0x02)
            payload = deunsynchronised(payload);
        if (format & 0x01)
            payload.remove(0, 4); // data length indicator
        QByteArray newId = id;
        // v2.3 has no full timestamp frame, so only the year survives: TDRC "2004-05-12" becomes
        // TYER "2004", in Latin-1, which v23Payload then leaves alone.
        if (id == "TDRC" || id == "TDOR") {
            newId = id == "TDRC" ? "TYER" : "TORY";
            const QString date = decodeText(payload.isEmpty() ? char(0) : payload.at(0), payload.mid(1)).trimmed();
            payload = QByteArray(1, '\0') + date.left(4).toLatin1();
        }
        Id3RawFrame converted = id3v23Frame(newId, v23Payload(newId, payload));
        // The three status flags sit one bit higher in v2.3: 0x40 becomes 0x80. The format flags
        // stay clear because the payload is now stored plainly.
        converted.bytes[8] = char((status & 0x70) << 1);
        out.frames.append(converted);
    }
}

void readV22(const QByteArray &body, Id3SourceFrames &out)
{
    qsizetype pos = 0;
    while (pos + 6 <= body.size()) {
        const QByteArray id = body.mid(pos, 3);
        if (!isFrameId(id))
            break;
        // v2.2 headers take six bytes: three of ID and three of big-endian size, so 00 01 02 is
        // 258.
        const quint32 size = (quint32(uchar(body[pos + 3])) << 16) | (quint32(uchar(body[pos + 4])) << 8)
            | quint32(uchar(body[pos + 5]));
        if (size > quint32(body.size() - pos - 6))
            break;
        QByteArray payload = body.mid(pos + 6, qsizetype(size));
        pos += 6 + qsizetype(size);
        const QByteArray newId = v23IdForV22(id);
        if (newId.isEmpty()) {
            out.dropped << QString::fromLatin1(id);
            continue;
        }
        // v2.2 pictures name their format in three letters where v2.3 wants a zero-terminated MIME
        // type. "PNG" becomes "image/png" plus a zero, and the rest, from the picture type on,
        // follows unchanged.
        if (newId == "APIC" && payload.size() >= 5) {
            const QByteArray format = payload.mid(1, 3).toUpper();
            const QByteArray mime = format == "PNG" ? "image/png" : format == "JPG" ? "image/jpeg"
                                                                  : "image/" + format.toLower();
            payload = payload.left(1) + mime + QByteArray(1, '\0') + payload.mid(4);
        }
        out.frames.append(id3v23Frame(newId, payload));
    }
}

QString latinField(const QByteArray &tag, int at, int length)
{
    // The fields have a fixed width and are filled up with zeros or spaces; both are cut off.
    QByteArray b = tag.mid(at, length);
    const qsizetype nul = b.indexOf('\0');
    if (nul >= 0)
        b.truncate(nul);
    return QString::fromLatin1(b).trimmed();
}

// Expects the full 128 bytes, as at() reads up to index 127. Empty fields give no frame.
void readV1(const QByteArray &tag, Id3SourceFrames &out)
{
    const auto text = [&out](const char *id, const QString &value) {
        if (!value.isEmpty())
            out.frames.append(id3v23Frame(id, QByteArray(1, '\1') + utf16WithMark(value)));
    };
    text("TIT2", latinField(tag, 3, 30));
    text("TPE1", latinField(tag, 33, 30));
    text("TALB", latinField(tag, 63, 30));
    text("TYER", latinField(tag, 93, 4));
    // ID3v1.1 takes the last two comment bytes for a zero and the track number, so the comment
    // shrinks from 30 to 28 bytes.
    const bool hasTrack = tag.at(125) == 0 && tag.at(126) != 0;
    const QString comment = latinField(tag, 97, hasTrack ? 28 : 30);
    if (!comment.isEmpty())
        out.frames.append(id3v23Frame("COMM", QByteArray(1, '\1') + "eng" + utf16WithMark({}) + QByteArray(2, '\0')
                                                  + utf16WithMark(comment)));
    if (hasTrack)
        text("TRCK", QString::number(uchar(tag.at(126))));
    // 255 stands for no genre; other numbers use the v2.3 reference form, so 17 becomes "(17)".
    if (uchar(tag.at(127)) != 0xFF)
        text("TCON", QStringLiteral("(%1)").arg(uchar(tag.at(127))));
}

} // namespace

QString Id3RawFrame::description() const
{
    const QByteArray p = payload();
    if (p.isEmpty())
        return {};
    // Skips the encoding byte and the language to reach the description.
    if (id == "COMM" || id == "USLT")
        return p.size() < 4 ? QString() : decodeText(p.at(0), splitStrings(p.at(0), p.mid(4), 2).value(0));
    if (id == "TXXX" || id == "WXXX")
        return decodeText(p.at(0), splitStrings(p.at(0), p.mid(1), 2).value(0));
    return {};
}

int Id3RawFrame::pictureType() const
{
    if (id != "APIC")
        return -1;
    const QByteArray p = payload();
    // Searches from index 1 because the encoding byte at 0 is itself zero for Latin-1.
    const qsizetype mimeEnd = p.indexOf('\0', 1);
    return mimeEnd < 0 || mimeEnd + 1 >= p.size() ? -1 : uchar(p.at(mimeEnd + 1));
}

Id3RawFrame id3v23Frame(const QByteArray &id, const QByteArray &payload)
{
    // The header is ID, size and two flag bytes, which puts the status byte at index 8, where
    // readV24OrV23 sets it. The size counts the payload without these ten bytes.
    QByteArray bytes = id.left(4);
    boxbytes::putU32(bytes, quint32(payload.size()));
    bytes += QByteArray(2, '\0');
    return {id.left(4), bytes + payload};
}

Id3SourceFrames id3v23FramesOf(const QString &path)
{
    Id3SourceFrames out;
    QFile file;
    if (!openFile(file, path, QIODevice::ReadOnly)) {
        out.error = QStringLiteral("its tag could not be read (%1)").arg(file.errorString());
        return out;
    }
    const QByteArray header = file.read(10);
    if (header.size() == 10 && header.startsWith("ID3") && header.at(3) >= 2 && header.at(3) <= 4) {
        const int version = header.at(3);
        const uchar flags = uchar(header.at(5));
        const qint64 size = syncsafe(header.constData() + 6);
        if (size > kMaxTagBytes) {
            out.error = QStringLiteral("its ID3 tag is larger than %1 MB").arg(kMaxTagBytes >> 20);
            return out;
        }
        // In v2.2 this bit means compression; in later versions the same bit announces an extended
        // header.
        if (version == 2 && (flags & 0x40)) {
            out.error = QStringLiteral("its ID3v2.2 tag is compressed");
            return out;
        }
        QByteArray body = file.read(size);
        // Must come before the extended header and the frames are parsed, as their sizes count the
        // bytes without the inserted zeros. v2.4 marks unsynchronisation on each frame, and
        // readV24OrV23 undoes it there.
        if ((flags & 0x80) && version < 4)
            body = deunsynchronised(body);
        if ((flags & 0x40) && body.size() >= 4) {
            // The v2.4 size includes its own four bytes, the v2.3 size does not: a v2.3 value of 6
            // removes 10 bytes.
            const qint64 extended = version == 4 ? syncsafe(body.constData()) : boxbytes::getU32(body.constData()) + 4;
            body.remove(0, qsizetype(std::min<qint64>(extended, body.size())));
        }
        if (version == 2)
            readV22(body, out);
        else
            readV24OrV23(version, body, out);
        return out;
    }
    // Reached only without a usable ID3v2 header. A file with neither tag returns no frames and no
    // error.
    if (file.size() >= 128 && file.seek(file.size() - 128)) {
        const QByteArray tag = file.read(128);
        if (tag.startsWith("TAG"))
            readV1(tag, out);
    }
    return out;
}

} // namespace tagmoor::media
