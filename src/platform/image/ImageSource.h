#pragma once
// An image source over a file's bytes: container type, image count and the
// properties of its images. Sources on different threads are independent; one
// source is used by one thread at a time.

#include "platform/image/PropertyValue.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

namespace Exiv2 {
class Image;
}

namespace tagmoor::image {

struct JpegFileHead;

class ImageSource {
public:
    // A source of the bytes, or nullptr when they are no image this layer can read.
    static std::unique_ptr<ImageSource> createWithData(const QByteArray &bytes);
    // A source of the file at path, or nullptr as above. A JPEG is read up to its first
    // scan only, and its metadata parsed when first asked for: a destination can then
    // rewrite it without its scans passing through memory (ImageDestination::writeToFile).
    static std::unique_ptr<ImageSource> createWithFile(const QString &path);

    // Type identifier (ImageTypes.h), e.g. "public.jpeg".
    const QString &type() const { return m_type; }
    // Number of images: TIFF pages, GIF frames, HEIF top-level images; 1 otherwise.
    int count() const { return m_count; }
    // Properties of image index (the container's metadata describes its first image;
    // later images report the same); empty for an index out of range.
    PropertyDictionary copyPropertiesAtIndex(int index) const;
    // The bytes the source was made from (a file source reads them on the first call:
    // empty, logged, when the file changed or cannot be read).
    const QByteArray &data() const;
    // True when Exiv2 could read the metadata (a rewrite is possible).
    bool hasMetadataAccess() const;
    // Exiv2's parsed image for a rewrite: the one read at creation the first time
    // (saving a second parse), a fresh one after; nullptr if unreadable. For a JPEG it
    // holds the segments before the scans only (jpegMetadataHead).
    std::unique_ptr<Exiv2::Image> takeExiv2Image() const;
    // The bytes that image reads; they must outlive it.
    const QByteArray &exiv2Input() const { return m_metadataBytes; }
    // A JPEG's XMP, kept out of the image's sight: the packet and its stored segments.
    const QByteArray &jpegXmpPacket() const { return m_xmpPacket; }
    const QList<QByteArray> &jpegXmpSegments() const { return m_xmpSegments; }
    // A JPEG's bytes before its first scan, and where that scan starts (-1: no JPEG).
    QByteArray jpegHead() const;
    qsizetype jpegScanOffset() const { return m_scanOffset; }
    // The file a JPEG source was read from (its scans unread), or nullptr.
    const std::shared_ptr<const JpegFileHead> &jpegFile() const { return m_file; }

    ~ImageSource();

private:
    ImageSource() = default;
    // A JPEG source of its head (the bytes before the scan at scan) whose metadata is
    // parsed when first asked for; nullptr when the head shows no frame.
    static std::unique_ptr<ImageSource> lazyJpeg(const QByteArray &head, qsizetype scan);
    // Parses the metadata (bytes: the file, or a JPEG head with a stand-in scan); false
    // when the bytes are no image.
    bool readMetadata(const QByteArray &bytes) const;
    void ensureMetadata() const;

    mutable QByteArray m_bytes;
    mutable bool m_loaded = false;
    std::shared_ptr<const JpegFileHead> m_file;
    QByteArray m_standIn; // a JPEG's head with a stand-in scan
    qsizetype m_scanOffset = -1;
    mutable QString m_type;
    mutable int m_count = 1;
    mutable bool m_metadataPending = false;
    mutable bool m_metadataReadable = false;
    mutable PropertyDictionary m_properties;
    QByteArray m_metadataBytes; // what Exiv2 reads: the bytes, or a JPEG's metadata head
    QByteArray m_xmpPacket;
    QList<QByteArray> m_xmpSegments;
    mutable std::unique_ptr<Exiv2::Image> m_exiv2; // reads m_metadataBytes: declared after it
};

} // namespace tagmoor::image
