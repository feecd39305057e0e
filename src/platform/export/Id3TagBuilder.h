#pragma once
// A new ID3v2 tag made with id3lib's frames in memory: text frames with
// encoding 1 (UTF-16) and a picture frame, rendered as the bytes of one
// ID3v2.3 tag without padding or unsynchronisation.
//
// id3lib 3.8.3 writes UTF-16 as a little-endian byte-order mark followed by
// big-endian code units; the text is handed over byte-swapped so the written
// frame is consistent little-endian UTF-16 that every reader decodes. An empty
// UTF-16 text gets no byte-order mark from id3lib, which some readers reject:
// empty texts are written as ISO-8859-1 (an empty string reads the same in any
// encoding).

#include <QByteArray>
#include <QString>
#include <memory>

class ID3_Frame;

namespace tagmoor::media {

// Frame IDs of the text frames used by the writers (id3lib frame numbers in brackets).
enum class Id3Frame {
    Title,        // TIT2 (47)
    Subtitle,     // TIT3 (48)
    Artist,       // TPE1 (61)
    Album,        // TALB (29)
    TrackNumber,  // TRCK (68)
    Composer,     // TCOM (31)
    RecordingDates, // TRDA (69)
    Year,         // TYER (80)
    Copyright,    // TCOP (33)
    Publisher,    // TPUB (67)
    Band,         // TPE2 (62)
    Comment,      // COMM (4)
    Lyricist,     // TEXT (43)
    Genre,        // TCON (32)
    PartOfSet,    // TPOS (53)
    Lyrics,       // USLT (81), without language or description
};

// The four-character ID ("TIT2").
QByteArray id3FrameId(Id3Frame frame);

class Id3TagBuilder
{
public:
    Id3TagBuilder();
    ~Id3TagBuilder();
    Id3TagBuilder(const Id3TagBuilder &) = delete;
    Id3TagBuilder &operator=(const Id3TagBuilder &) = delete;

    // A text frame with encoding 1 and the text (COMM without language or description).
    void addTextFrame(Id3Frame frame, const QString &text);
    // APIC with encoding 1, picture type 3 (front cover), the image bytes as data, the MIME
    // type of their format (JPEG, PNG, TIFF) and an empty description.
    void addPictureFrame(const QByteArray &imageData);
    // The whole tag, header included; empty when it has no frames. False when
    // id3lib rendered nothing for a tag with frames.
    bool render(QByteArray *tag);

private:
    void attach(std::unique_ptr<ID3_Frame> frame);
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace tagmoor::media
