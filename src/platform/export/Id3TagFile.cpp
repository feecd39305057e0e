/*
 * Builds an ID3v2 tag in memory with id3lib and writes it into an existing file. The constructor
 * links the tag to the file, which also reads in the frames already there; strip takes tags off
 * the file and clear empties the one in memory. Each add method then builds a single frame and
 * hands it to the shared tag through attach, and updateAsId3v2 writes the result. Without a linked
 * file, strip does nothing and updateAsId3v2 returns false.
 */
#include "platform/export/Id3TagFile.h"

#include "platform/Log.h"
#include "platform/NativeFile.h"
#include "platform/NativePath.h"

#include <QFile>
#include <QFileInfo>
#include <id3/tag.h>
#include <vector>

namespace tagmoor::media {

namespace {

// There is no default label, so a compiler can warn when an enumerator is added without a case. A
// value outside the list gives ID3FID_NOFRAME.
ID3_FrameID frameId(Id3Frame f)
{
    switch (f) {
    case Id3Frame::Title: return ID3FID_TITLE;
    case Id3Frame::Subtitle: return ID3FID_SUBTITLE;
    case Id3Frame::Artist: return ID3FID_LEADARTIST;
    case Id3Frame::Album: return ID3FID_ALBUM;
    case Id3Frame::TrackNumber: return ID3FID_TRACKNUM;
    case Id3Frame::Composer: return ID3FID_COMPOSER;
    case Id3Frame::RecordingDates: return ID3FID_RECORDINGDATES;
    case Id3Frame::Year: return ID3FID_YEAR;
    case Id3Frame::Copyright: return ID3FID_COPYRIGHT;
    case Id3Frame::Publisher: return ID3FID_PUBLISHER;
    case Id3Frame::Band: return ID3FID_BAND;
    case Id3Frame::Comment: return ID3FID_COMMENT;
    case Id3Frame::Lyricist: return ID3FID_LYRICIST;
    case Id3Frame::Genre: return ID3FID_CONTENTTYPE;
    case Id3Frame::PartOfSet: return ID3FID_PARTINSET;
    case Id3Frame::Lyrics: return ID3FID_UNSYNCEDLYRICS;
    }
    return ID3FID_NOFRAME;
}

// Code units byte-swapped, zero-terminated: what id3lib needs to write correct UTF-16LE.
std::vector<unicode_t> swappedUnits(const QString &text)
{
    std::vector<unicode_t> units;
    units.reserve(size_t(text.size()) + 1);
    // Each unit is swapped on its own: 'A' (0x0041) becomes 0x4100. The halves of a surrogate pair
    // are swapped singly too and keep their order.
    for (QChar c : text) {
        const uint16_t u = c.unicode();
        units.push_back(unicode_t(uint16_t((u << 8) | (u >> 8))));
    }
    units.push_back(0);
    return units;
}

} // namespace

QByteArray id3FrameId(Id3Frame frame)
{
    // Indexed by the enumerator's number, so the order here must match the declaration of
    // Id3Frame. A new enumerator needs an entry here and a case in frameId.
    static const char *const ids[] = {"TIT2", "TIT3", "TPE1", "TALB", "TRCK", "TCOM", "TRDA", "TYER",
                                      "TCOP", "TPUB", "TPE2", "COMM", "TEXT", "TCON", "TPOS", "USLT"};
    return ids[int(frame)];
}

struct Id3TagFile::Impl {
    ID3_Tag tag;
};

void Id3TagFile::attach(std::unique_ptr<ID3_Frame> frame)
{
    // Ownership passes only when AttachFrame succeeds. On failure the unique_ptr still holds the
    // frame and frees it.
    if (m_impl->tag.AttachFrame(frame.get()))
        frame.release(); // the tag owns it now
}

Id3TagFile::Id3TagFile(const QString &path) : m_impl(std::make_unique<Impl>())
{
    if (!pathStatus(path).isFile)
        return;
    const QByteArray name = encodePath(path);
    m_impl->tag.Link(name.constData(), ID3TT_ALL);
    m_linked = true;
}

Id3TagFile::~Id3TagFile() = default;

void Id3TagFile::strip()
{
    if (m_linked)
        m_impl->tag.Strip(ID3TT_ID3V1 | ID3TT_ID3V2 | ID3TT_LYRICS3 | ID3TT_LYRICS3V2 | ID3TT_MUSICMATCH);
}

void Id3TagFile::clear()
{
    m_impl->tag.Clear();
}

void Id3TagFile::addTextFrame(Id3Frame which, const QString &text)
{
    // Handed over with AttachFrame: AddFrame's copy of a frame trips a sized-delete
    // mismatch inside id3lib (reported by AddressSanitizer).
    auto frame = std::make_unique<ID3_Frame>(frameId(which));
    // The encoding and the text are separate fields of a frame. A frame type that lacks either is
    // dropped here without being attached.
    ID3_Field *enc = frame->GetField(ID3FN_TEXTENC);
    ID3_Field *field = frame->GetField(ID3FN_TEXT);
    if (!enc || !field)
        return;
    // Both branches set the encoding twice: in the field that tells readers what to expect, and on
    // the text field, which decides how id3lib stores the text. The two must agree or the text is
    // read back garbled.
    if (text.isEmpty()) {
        enc->Set(uint32(ID3TE_ISO8859_1));
        field->SetEncoding(ID3TE_ISO8859_1);
        field->Set("");
    } else {
        enc->Set(uint32(ID3TE_UTF16));
        field->SetEncoding(ID3TE_UTF16);
        const std::vector<unicode_t> units = swappedUnits(text);
        field->Set(units.data());
    }
    attach(std::move(frame));
}

void Id3TagFile::addPictureFrame(const QByteArray &imageData)
{
    auto frame = std::make_unique<ID3_Frame>(ID3FID_PICTURE);
    if (ID3_Field *enc = frame->GetField(ID3FN_TEXTENC))
        enc->Set(uint32(ID3TE_UTF16));
    // A picture without MIME type is skipped by some readers (libavformat): name the format.
    const char *mime = imageData.startsWith("\xFF\xD8\xFF") ? "image/jpeg"
        : imageData.startsWith("\x89PNG") ? "image/png"
        : (imageData.startsWith("II*") || imageData.startsWith("MM\0*")) ? "image/tiff" : "";
    if (ID3_Field *field = frame->GetField(ID3FN_MIMETYPE))
        field->Set(mime);
    if (ID3_Field *type = frame->GetField(ID3FN_PICTURETYPE))
        type->Set(uint32(3));
    // Picture bytes may contain zeros, so the length goes along with the pointer.
    if (ID3_Field *data = frame->GetField(ID3FN_DATA))
        data->Set(reinterpret_cast<const uchar *>(imageData.constData()), size_t(imageData.size()));
    attach(std::move(frame));
}

void Id3TagFile::setPadding(bool on)
{
    m_impl->tag.SetPadding(on);
}

void Id3TagFile::setUnsync(bool on)
{
    m_impl->tag.SetUnsync(on);
}

bool Id3TagFile::updateAsId3v2()
{
    if (!m_linked)
        return false;
    const flags_t written = m_impl->tag.Update(ID3TT_ID3V2);
    // Update returns the tag types it wrote. A missing ID3v2 bit is an error only while the tag
    // holds frames; an empty tag has nothing to write and counts as success.
    if (!(written & ID3TT_ID3V2) && m_impl->tag.NumFrames() > 0) {
        qCWarning(lcWriter) << "id3lib could not write the ID3v2 tag";
        return false;
    }
    return true;
}

} // namespace tagmoor::media
