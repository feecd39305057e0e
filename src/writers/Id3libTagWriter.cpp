#include "writers/Id3TagWriter.h"

#include "platform/Log.h"

#include <QFile>
#include <QFileInfo>
#include <QMutex>

#include <id3/tag.h>

#include <memory>
#include <vector>

namespace tagmoor::writers {

namespace {

struct FrameName {
    const char *id;
    ID3_FrameID frame;
};

const FrameName kFrames[] = {
    {"TIT2", ID3FID_TITLE},     {"TIT3", ID3FID_SUBTITLE},       {"TPE1", ID3FID_LEADARTIST},
    {"TALB", ID3FID_ALBUM},     {"TRCK", ID3FID_TRACKNUM},       {"TCOM", ID3FID_COMPOSER},
    {"TRDA", ID3FID_RECORDINGDATES}, {"TYER", ID3FID_YEAR},      {"TCOP", ID3FID_COPYRIGHT},
    {"TPUB", ID3FID_PUBLISHER}, {"TPE2", ID3FID_BAND},           {"COMM", ID3FID_COMMENT},
    {"TEXT", ID3FID_LYRICIST},  {"APIC", ID3FID_PICTURE},
};

ID3_FrameID frameIdOf(const QByteArray &id)
{
    for (const FrameName &f : kFrames)
        if (id == f.id)
            return f.frame;
    return ID3FID_NOFRAME;
}

// id3lib writes a little-endian byte-order mark followed by the code units in
// the opposite order; handing it swapped units makes the two agree.
std::vector<unicode_t> swappedUtf16(const QString &text)
{
    std::vector<unicode_t> units;
    units.reserve(size_t(text.size()) + 1);
    for (QChar c : text) {
        const unicode_t u = c.unicode();
        units.push_back(unicode_t((u >> 8) | (u << 8)));
    }
    units.push_back(0);
    return units;
}

// id3lib keeps global state; one writer at a time.
QMutex g_id3Mutex;

quint32 be32(const QByteArray &b, qsizetype at)
{
    return (quint32(quint8(b[at])) << 24) | (quint32(quint8(b[at + 1])) << 16) | (quint32(quint8(b[at + 2])) << 8)
           | quint32(quint8(b[at + 3]));
}

void putBe32(QByteArray &b, qsizetype at, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((v >> (24 - 8 * i)) & 0xFF);
}

// id3lib writes an empty UTF-16 comment description as a bare terminator;
// readers then reject the frame ("Incorrect BOM value"). Give each such
// description its byte-order mark. The tag is v2.3 without unsynchronisation
// or extended header, so frame sizes are plain 32-bit numbers.
bool mendEmptyUtf16Descriptions(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray header = file.read(10);
    if (header.size() < 10 || !header.startsWith("ID3") || header[3] != 3 || (header[5] & 0xC0))
        return true;
    const qint64 tagSize = (qint64(header[6] & 0x7F) << 21) | (qint64(header[7] & 0x7F) << 14)
                           | (qint64(header[8] & 0x7F) << 7) | qint64(header[9] & 0x7F);
    const QByteArray frames = file.read(tagSize);
    if (frames.size() != tagSize)
        return false;
    QByteArray mended;
    bool changed = false;
    qsizetype at = 0;
    while (at + 10 <= frames.size() && frames[at] != 0) {
        const quint32 size = be32(frames, at + 4);
        if (size > quint32(frames.size() - at - 10))
            return true; // not ours to repair
        QByteArray frame = frames.mid(at, 10 + size);
        if (frame.startsWith("COMM") && size >= 6 && frame[10] == 1 && frame[14] == 0 && frame[15] == 0) {
            frame.insert(14, "\xFF\xFE", 2);
            putBe32(frame, 4, size + 2);
            changed = true;
        }
        mended += frame;
        at += 10 + size;
    }
    if (!changed)
        return true;
    const QByteArray rest = file.readAll();
    file.close();
    QByteArray out = header;
    const qint64 newSize = mended.size();
    out[6] = char((newSize >> 21) & 0x7F);
    out[7] = char((newSize >> 14) & 0x7F);
    out[8] = char((newSize >> 7) & 0x7F);
    out[9] = char(newSize & 0x7F);
    out += mended;
    out += rest;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(out) == out.size();
}

} // namespace

bool Id3libTagWriter::replaceTags(const QString &path, const QList<Id3Frame> &frames, QString *error)
{
    QMutexLocker lock(&g_id3Mutex);
    if (!QFileInfo(path).isWritable()) {
        if (error)
            *error = QStringLiteral("cannot write %1").arg(path);
        return false;
    }
    const QByteArray name = QFile::encodeName(path);
    ID3_Tag tag;
    tag.Link(name.constData(), ID3TT_ALL);
    tag.Strip(ID3TT_ALL);
    tag.Clear();
    for (const Id3Frame &f : frames) {
        const ID3_FrameID id = frameIdOf(f.id);
        if (id == ID3FID_NOFRAME) {
            qCWarning(lcWriter) << "no ID3 frame" << f.id;
            continue;
        }
        // Attached rather than added: id3lib's frame copy frees with the wrong size (ASan).
        auto owned = std::make_unique<ID3_Frame>(id);
        ID3_Frame &frame = *owned;
        if (id == ID3FID_PICTURE) {
            if (f.picture.isEmpty())
                continue;
            // The description is empty: Latin-1 keeps it a plain terminator.
            if (ID3_Field *enc = frame.GetField(ID3FN_TEXTENC))
                enc->Set(uint32(ID3TE_ISO8859_1));
            if (ID3_Field *mime = frame.GetField(ID3FN_MIMETYPE))
                mime->Set(f.mimeType.toLatin1().constData());
            if (ID3_Field *type = frame.GetField(ID3FN_PICTURETYPE))
                type->Set(uint32(3)); // front cover
            if (ID3_Field *data = frame.GetField(ID3FN_DATA))
                data->Set(reinterpret_cast<const uchar *>(f.picture.constData()), size_t(f.picture.size()));
        } else {
            // An empty UTF-16 text gets no byte-order mark and readers drop the frame.
            if (f.text.isEmpty())
                continue;
            if (ID3_Field *enc = frame.GetField(ID3FN_TEXTENC))
                enc->Set(uint32(ID3TE_UTF16));
            if (ID3_Field *text = frame.GetField(ID3FN_TEXT)) {
                text->SetEncoding(ID3TE_UTF16);
                const std::vector<unicode_t> units = swappedUtf16(f.text);
                text->Set(units.data());
            }
        }
        tag.AttachFrame(owned.release());
    }
    tag.SetPadding(false);
    tag.SetUnsync(false);
    tag.Update(ID3TT_ID3V2);
    if (!mendEmptyUtf16Descriptions(path)) {
        if (error)
            *error = QStringLiteral("cannot finish the tag of %1").arg(path);
        return false;
    }
    return true;
}

} // namespace tagmoor::writers
