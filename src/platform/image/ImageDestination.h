#pragma once
// An image destination: collects images with their properties and writes one file.
//
// In memory, of a writable type (createWithData): images added from a source of the
// same type are rewritten, never re-encoded: the result is the source's bytes with
// the merged metadata written by Exiv2, every image kept in order. Images of another
// type, and drawn images, are encoded (JPEG, PNG, TIFF) with the properties written.
// On a file (createWithUrl): a TIFF (decoding the source's pixels, for raws too) or
// an animated GIF of drawn frames, written atomically by finalize.

#include "platform/image/PropertyValue.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <memory>
#include <vector>

namespace tagmoor::image {

class ImageSource;
struct JpegFileHead;

class ImageDestination {
public:
    // An in-memory destination for count images of type, or nullptr when the type cannot
    // be written (raws other than DNG/CR2/ORF, HEIF, GIF, BMP, ...).
    static std::unique_ptr<ImageDestination> createWithData(const QString &type, int count);
    // A destination writing path on finalize: "public.tiff", the GIF type, or a type
    // createWithData accepts; nullptr otherwise.
    static std::unique_ptr<ImageDestination> createWithUrl(const QString &path, const QString &type, int count);
    ~ImageDestination();

    // Container properties: a bare TIFF group (its keys apply to the TIFF group of each
    // image) or groups; for GIFs the {GIF} group's LoopCount (default 0, endless).
    void setProperties(const PropertyDictionary &properties);
    // Adds image index of source with properties merged over its own (PropertyMerge.h).
    void addImageFromSource(const ImageSource &source, int index, const PropertyDictionary &properties = {});
    // Adds a drawn image (a GIF frame, or the one image of an encoded file).
    void addImage(const QImage &image, const PropertyDictionary &properties = {});
    // Writes the result; false on failure. A failed rewrite leaves the source's
    // unchanged bytes in data(), so writing data() never loses the picture.
    bool finalize();

    const QString &type() const { return m_type; }
    // The written bytes of an in-memory destination (after finalize). A rewritten JPEG
    // is assembled (its scans read from a file source) on the first call.
    const QByteArray &data() const;
    // Writes what data() holds to path atomically (a temporary file in its folder
    // renamed into place), a JPEG's scans copied straight from the source file; false
    // (errorString) on failure, path unchanged then. After a failed finalize this
    // writes the source unchanged, as writing data() would.
    bool writeToFile(const QString &path);
    const QString &errorString() const { return m_error; }

    // GIF frames are drawn at this size (default: the first frame's size).
    void setFrameSize(QSize size) { m_frameSize = size; }

private:
    struct Added;
    ImageDestination() = default;
    bool finalizeRewrite();
    bool finalizeJpegRewrite();
    bool rewriteJpegInPlace(const Added &first);
    bool finalizeEncode();
    bool finalizeGif();
    bool fail(const QString &error);

    QString m_type;
    QString m_path; // empty for in-memory
    int m_count = 0;
    QSize m_frameSize;
    PropertyDictionary m_containerProperties;
    std::vector<Added> m_added;
    mutable QByteArray m_data; // the result, or a JPEG's bytes before m_tail
    // A rewritten JPEG's scans: the source's bytes from offset, in memory or in its file.
    struct Tail {
        QByteArray bytes;
        std::shared_ptr<const JpegFileHead> file;
        qsizetype offset = -1; // -1: m_data is the whole result
    };
    mutable Tail m_tail;
    QString m_error;
    bool m_finalized = false;
};

} // namespace tagmoor::image
