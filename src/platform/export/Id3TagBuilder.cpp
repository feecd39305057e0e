/*
 * Collects id3lib frames and renders them as one ID3v2.3 tag in memory. addTextFrame and
 * addPictureFrame each fill a new ID3_Frame and pass it to attach, which stores it in Impl; render
 * has every frame write itself through an AppendingWriter and puts a hand-made tag header in
 * front. The order of the add calls is the order in the tag, and render leaves the stored frames
 * in place.
 */
#include "platform/export/Id3TagBuilder.h"

#include "platform/Log.h"
#include "platform/NativeFile.h"
#include "platform/NativePath.h"

#include <id3/id3lib_frame.h>
#include <id3/field.h>
#include <id3/writer.h>
#include <vector>

namespace tagmoor::media {

namespace {

// The switch has no default, so a compiler can warn when a new Id3Frame value lacks a case.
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
    for (QChar c : text) {
        const uint16_t u = c.unicode();
        // "A" (0x0041) is handed over as 0x4100, which id3lib's big-endian output turns into the
        // bytes 41 00.
        units.push_back(unicode_t(uint16_t((u << 8) | (u >> 8))));
    }
    // id3lib's Set takes a bare pointer and finds the end of the text by this zero.
    units.push_back(0);
    return units;
}

// An id3lib writer that appends to a byte array (id3lib's memory writer has no bound).
class AppendingWriter : public ID3_Writer
{
public:
    // The array is borrowed and has to outlive the writer.
    explicit AppendingWriter(QByteArray *out) : m_out(out) {}
    void close() override {}
    void flush() override {}
    // The position is the array's size, so it counts from the array's start, not from where this
    // writer began.
    pos_type getCur() override { return pos_type(m_out->size()); }
    bool atEnd() override { return false; }
    int_type writeChar(char_type ch) override
    {
        m_out->append(char(ch));
        return ch;
    }
    size_type writeChars(const char_type buf[], size_type len) override
    {
        m_out->append(reinterpret_cast<const char *>(buf), qsizetype(len));
        return len;
    }
    size_type writeChars(const char buf[], size_type len) override
    {
        return writeChars(reinterpret_cast<const char_type *>(buf), len);
    }

private:
    QByteArray *m_out;
};

} // namespace

// The table is indexed by the enum's value: its order must match Id3Frame, and a new value needs
// its entry at the same place.
QByteArray id3FrameId(Id3Frame frame)
{
    static const char *const ids[] = {"TIT2", "TIT3", "TPE1", "TALB", "TRCK", "TCOM", "TRDA", "TYER",
                                      "TCOP", "TPUB", "TPE2", "COMM", "TEXT", "TCON", "TPOS", "USLT"};
    return ids[int(frame)];
}

// Defined here so that the header needs no id3lib include.
struct Id3TagBuilder::Impl {
    std::vector<std::unique_ptr<ID3_Frame>> frames; // in the order added
};

void Id3TagBuilder::attach(std::unique_ptr<ID3_Frame> frame)
{
    m_impl->frames.push_back(std::move(frame));
}

Id3TagBuilder::Id3TagBuilder() : m_impl(std::make_unique<Impl>()) {}

// Has to stand after Impl, since unique_ptr can only delete a complete type.
Id3TagBuilder::~Id3TagBuilder() = default;

void Id3TagBuilder::addTextFrame(Id3Frame which, const QString &text)
{
    auto frame = std::make_unique<ID3_Frame>(frameId(which));
    ID3_Field *enc = frame->GetField(ID3FN_TEXTENC);
    ID3_Field *field = frame->GetField(ID3FN_TEXT);
    // A frame type without these fields is discarded here and adds nothing to the tag.
    if (!enc || !field)
        return;
    if (text.isEmpty()) {
        enc->Set(uint32(ID3TE_ISO8859_1));
        field->SetEncoding(ID3TE_ISO8859_1);
        field->Set("");
    } else {
        // The encoding is set twice: in the frame's encoding byte, which readers go by, and on the
        // text field, which decides how id3lib writes the characters. The field must be UTF-16
        // before it is given wide text.
        enc->Set(uint32(ID3TE_UTF16));
        field->SetEncoding(ID3TE_UTF16);
        const std::vector<unicode_t> units = swappedUnits(text);
        field->Set(units.data());
    }
    attach(std::move(frame));
}

void Id3TagBuilder::addPictureFrame(const QByteArray &imageData)
{
    auto frame = std::make_unique<ID3_Frame>(ID3FID_PICTURE);
    // The description itself is never set, so it stays empty under this encoding.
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
    if (ID3_Field *data = frame->GetField(ID3FN_DATA))
        data->Set(reinterpret_cast<const uchar *>(imageData.constData()), size_t(imageData.size()));
    attach(std::move(frame));
}

bool Id3TagBuilder::render(QByteArray *tag)
{
    tag->clear();
    // No frames is a valid result: an empty tag and true. When rendering fails the tag is empty as
    // well, so only the return value tells the two apart.
    if (m_impl->frames.empty())
        return true;
    // The frames one after another under a v2.3 header without flags. (ID3_Tag's
    // rendering into memory works on a copy of the tag, and copying frames trips a
    // sized-delete mismatch inside id3lib that AddressSanitizer reports.)
    QByteArray frames;
    AppendingWriter writer(&frames);
    for (const auto &frame : m_impl->frames)
        frame->Render(writer);
    if (frames.isEmpty()) {
        qCWarning(lcWriter) << "id3lib could not render the ID3v2 frames";
        return false;
    }
    // The tag size leaves out the ten header bytes.
    const quint32 size = quint32(frames.size());
    QByteArray header("ID3\x03\0\0", 6);
    // Seven bits per byte, highest first: a size of 300 is 2 * 128 + 44 and is written as 00 00 02
    // 2C.
    for (int shift = 21; shift >= 0; shift -= 7)
        header.append(char((size >> shift) & 0x7F));
    *tag = header + frames;
    return true;
}

} // namespace tagmoor::media
