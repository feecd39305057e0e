#include "writers/Id3TagWriter.h"

#include "platform/Log.h"

#include <QFile>
#include <QFileInfo>
#include <QMutex>

#include <id3/tag.h>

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
        ID3_Frame frame(id);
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
        tag.AddFrame(frame);
    }
    tag.SetPadding(false);
    tag.SetUnsync(false);
    tag.Update(ID3TT_ID3V2);
    return true;
}

} // namespace tagmoor::writers
