#pragma once
// A record's artwork: the compressed picture bytes a file holds (decoded only
// when asked, so a library of covers costs their file size, not their pixels),
// or a picture that is already decoded (a dropped file, a camera thumbnail).

#include <QByteArray>
#include <QImage>
#include <QSize>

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
    const QByteArray &encoded() const { return m_encoded; }
    // Equal for copies of one artwork, different for every artwork made.
    qint64 key() const { return m_key; }

private:
    QByteArray m_encoded;
    QImage m_image;
    QSize m_size;
    qint64 m_key = 0;
};

} // namespace tagmoor
