#pragma once
// A record's artwork: the compressed picture bytes a file holds (decoded only
// when asked, so a library of covers costs their file size, not their pixels),
// or a picture that is already decoded (a dropped file, a camera thumbnail).
// Encoded artwork of a file can instead keep only the way to read its bytes
// again from the file: then a record costs nothing for its cover.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <functional>
#include <memory>

namespace tagmoor {

class Artwork
{
public:
    Artwork() = default;
    // A decoded picture (implicit, so a QImage can be set where artwork goes).
    Artwork(const QImage &image);
    // Picture bytes in any format Qt reads. Null when the header names no picture
    // or one beyond 100 megapixels (a damaged or hostile header, not a cover).
    static Artwork fromEncoded(const QByteArray &bytes);

    // Reads the picture bytes again from where they came from (empty when it cannot).
    using Source = std::function<QByteArray()>;
    // The same artwork (size and key kept), reading its bytes through source when
    // they are asked for instead of holding them, unless they are small. Bytes
    // read back that are not those first seen (the file changed) count as none.
    Artwork readingBackFrom(Source source) const;
    // Holds its bytes (not only a way to read them again).
    bool holdsBytes() const { return !m_encoded.isEmpty(); }

    bool isNull() const { return m_size.isEmpty(); }
    // The size as shown (the file's orientation applied), read from the header.
    QSize size() const { return m_size; }
    int width() const { return m_size.width(); }
    int height() const { return m_size.height(); }
    // The picture at full size; encoded artwork is decoded anew on every call.
    QImage image() const;
    operator QImage() const { return image(); }
    // The picture scaled to fit side × side (never enlarged past that box).
    QImage thumbnail(int side) const;
    // The bytes as the file holds them; empty for a decoded picture.
    QByteArray encoded() const;
    // Equal for copies of one artwork, different for every artwork made.
    qint64 key() const { return m_key; }

private:
    // A fingerprint of encoded bytes: their size and a hash of their ends.
    static quint64 fingerprint(const QByteArray &bytes);

    struct ReadBack {
        Source source;
        qsizetype size = 0;
        quint64 fingerprint = 0;
    };

    QByteArray m_encoded;
    std::shared_ptr<const ReadBack> m_readBack;
    QImage m_image;
    QSize m_size;
    qint64 m_key = 0;
};

} // namespace tagmoor
