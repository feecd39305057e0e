// Artwork that reads its bytes back from where they came from.
#include "model/Artwork.h"

#include <QBuffer>
#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace tagmoor;

namespace {

// A JPEG of noise: far larger than a picture that keeps its bytes.
QByteArray noisyJpeg(int side, quint32 seed)
{
    // Noise hardly compresses, which keeps the file large, and a fixed seed gives the same pixels
    // on each run.
    QImage image(side, side, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            image.setPixel(x, y, random.generate() | 0xff000000u);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    return bytes;
}

TEST(Artwork, LargeBytesAreReadBackSmallOnesKept)
{
    const QByteArray large = noisyJpeg(300, 1);
    // Guards the premise: a smaller picture might be kept in memory, and the counts below would
    // mean nothing.
    ASSERT_GT(large.size(), 64 * 1024);
    int reads = 0;
    const Artwork held = Artwork::fromEncoded(large);
    const Artwork back = held.readingBackFrom([&] { ++reads; return large; });
    EXPECT_FALSE(back.holdsBytes());
    EXPECT_EQ(back.size(), QSize(300, 300));
    EXPECT_EQ(back.key(), held.key());
    // Size and key were answered without a single read of the source.
    EXPECT_EQ(reads, 0);
    EXPECT_EQ(back.image(), held.image());
    EXPECT_EQ(back.thumbnail(50), held.thumbnail(50));
    EXPECT_EQ(back.encoded(), large);
    // One read each for the image, the thumbnail and the encoded bytes: none of them reuses what
    // an earlier call read.
    EXPECT_EQ(reads, 3);

    QImage tiny(8, 8, QImage::Format_RGB32);
    tiny.fill(Qt::blue);
    QByteArray small;
    QBuffer buffer(&small);
    buffer.open(QIODevice::WriteOnly);
    tiny.save(&buffer, "PNG");
    // The source returns nothing, so the blue pixel below can only come from bytes that were kept.
    const Artwork kept = Artwork::fromEncoded(small).readingBackFrom([] { return QByteArray(); });
    EXPECT_TRUE(kept.holdsBytes());
    EXPECT_EQ(kept.image().pixel(0, 0), qRgb(0, 0, 255));
}

TEST(Artwork, BytesReadBackFromAChangedSourceCountAsNone)
{
    const QByteArray first = noisyJpeg(200, 2);
    const QByteArray other = noisyJpeg(200, 3);  // same size of picture, other bytes
    // A source that is gone, one that now holds another picture of the same dimensions, and one
    // cut by 10 bytes. The second shows that matching dimensions are not enough for the bytes to
    // be accepted.
    const QByteArray sources[] = {QByteArray(), other, first.left(first.size() - 10)};
    for (const QByteArray &now : sources) {
        const Artwork back = Artwork::fromEncoded(first).readingBackFrom([&] { return now; });
        EXPECT_EQ(back.size(), QSize(200, 200));  // still what the import saw
        EXPECT_TRUE(back.image().isNull()) << now.size();
        EXPECT_TRUE(back.thumbnail(40).isNull());
        EXPECT_TRUE(back.encoded().isEmpty());
    }
}

} // namespace
