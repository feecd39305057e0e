#include "model/Artwork.h"

#include "model/JpegFrameSize.h"

#include <QBuffer>
#include <QHash>
#include <QImageReader>
#include <atomic>

namespace tagmoor {

namespace {

constexpr qint64 kMaxPixels = 100'000'000;
// Pictures up to this size keep their bytes: reading them again costs more than they do.
constexpr qsizetype kHeldBytes = 16 * 1024;

// Counts from 1, leaving 0 to null artwork; the atomic keeps keys distinct across threads.
qint64 nextKey()
{
    static std::atomic<qint64> counter{0};
    return ++counter;
}

// Reads bytes held in memory; the buffer must outlive the reader.
struct PictureReader {
    explicit PictureReader(const QByteArray &bytes) : buffer(const_cast<QByteArray *>(&bytes))
    {
        buffer.open(QIODevice::ReadOnly);
        reader.setDevice(&buffer);
        // Covers are nearly always JPEG or PNG: their signature spares asking every image plugin.
        if (bytes.startsWith("\xFF\xD8\xFF"))
            reader.setFormat("jpeg");
        else if (bytes.startsWith("\x89PNG\r\n\x1A\n"))
            reader.setFormat("png");
        reader.setAutoTransform(true);
        // Named where the signature says it: Qt then loads that one image plugin
        // instead of asking every plugin in turn whether it can read.
        const QByteArray format = bytes.startsWith("\xFF\xD8\xFF")            ? QByteArrayLiteral("jpeg")
                                  : bytes.startsWith("\x89PNG\r\n\x1A\n") ? QByteArrayLiteral("png")
                                                                           : QByteArray();
        if (!format.isEmpty()) {
            reader.setFormat(format);
            reader.setAutoDetectImageFormat(false);
        }
    }
    QBuffer buffer;
    QImageReader reader;
};

// The header gives the stored size; for quarter turns the sides are swapped, so 4000 × 3000 is
// shown as 3000 × 4000.
QSize shownSize(QImageReader &reader)
{
    QSize size = reader.size();
    if (size.isValid() && reader.transformation().testFlag(QImageIOHandler::TransformationRotate90))
        size.transpose();
    return size;
}

} // namespace

Artwork::Artwork(const QImage &image) : m_image(image), m_size(image.size())
{
    if (!image.isNull())
        m_key = image.cacheKey();
}

Artwork Artwork::fromEncoded(const QByteArray &bytes)
{
    Artwork artwork;
    if (bytes.isEmpty())
        return artwork;
    // Most covers are plain JPEGs: their frame header gives the size the plugin would.
    QSize size;
    if (const std::optional<QSize> frame = plainJpegFrameSize(bytes)) {
        size = *frame;
    } else {
        PictureReader picture(bytes);
        size = shownSize(picture.reader);
    }
    if (!size.isValid() || size.isEmpty() || qint64(size.width()) * size.height() > kMaxPixels)
        return artwork;
    artwork.m_encoded = bytes;
    artwork.m_size = size;
    artwork.m_key = nextKey();
    return artwork;
}

quint64 Artwork::fingerprint(const QByteArray &bytes)
{
    constexpr qsizetype kEnd = 1024;
    const QByteArrayView view(bytes);
    const size_t head = qHash(view.first(std::min(kEnd, view.size())));
    const size_t tail = qHash(view.last(std::min(kEnd, view.size())));
    return quint64(head) ^ (quint64(tail) * 0x9e3779b97f4a7c15ULL) ^ quint64(bytes.size());
}

Artwork Artwork::readingBackFrom(Source source) const
{
    if (m_encoded.size() <= kHeldBytes || !source)
        return *this;
    Artwork artwork = *this;
    artwork.m_readBack = std::make_shared<const ReadBack>(ReadBack{std::move(source), m_encoded.size(),
                                                                   fingerprint(m_encoded)});
    artwork.m_encoded.clear();
    return artwork;
}

QByteArray Artwork::encoded() const
{
    if (!m_encoded.isEmpty() || !m_readBack)
        return m_encoded;
    QByteArray bytes = m_readBack->source();
    if (bytes.size() != m_readBack->size || fingerprint(bytes) != m_readBack->fingerprint)
        return {};
    return bytes;
}

QImage Artwork::image() const
{
    if (m_encoded.isEmpty() && !m_readBack)
        return m_image;
    const QByteArray bytes = encoded();
    if (bytes.isEmpty())
        return {};
    PictureReader picture(bytes);
    return picture.reader.read();
}

QImage Artwork::thumbnail(int side) const
{
    if (isNull())
        return {};
    const QSize fitted = m_size.scaled(side, side, Qt::KeepAspectRatio);
    if (m_encoded.isEmpty() && !m_readBack)
        return m_image.scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QByteArray bytes = encoded();
    if (bytes.isEmpty())
        return {};
    PictureReader picture(bytes);
    // Formats that can decode at a reduced scale (JPEG) skip most of the pixels.
    const bool rotated = picture.reader.transformation().testFlag(QImageIOHandler::TransformationRotate90);
    if (fitted.width() < m_size.width())
        picture.reader.setScaledSize(rotated ? fitted.transposed() : fitted);
    const QImage image = picture.reader.read();
    if (image.isNull() || image.size() == fitted)
        return image;
    return image.scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace tagmoor
