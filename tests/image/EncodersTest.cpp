// Encoders: JPEG at a quality, PNG with a gamma chunk, animated GIFs.

#include "ImageTestUtil.h"

#include "platform/image/ContainerFacts.h"
#include "platform/image/ImageDestination.h"
#include "platform/image/ImageEncoders.h"
#include "platform/image/ImageProperties.h"
#include "platform/image/ImageTypes.h"

#include "support/ImageCompare.h"
#include "support/TestSupport.h"

#include <QJsonArray>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace tagmoor::image;

// Red follows x, green follows y and blue their sum. The shift moves red and blue round modulo 256
// and leaves green alone, so frames with different shifts differ in colour but not in size.
QImage gradient(int width, int height, int shift = 0)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb((x * 255 / width + shift) % 256, y * 255 / height, (x + y + shift) % 256));
    return image;
}

// The first luminance quantisation value of a JPEG's first DQT segment.
int firstQuantValue(const QByteArray &jpeg)
{
    // After the two marker bytes come two length bytes and one byte for precision and table
    // number, so the first value is at offset 5. The result is -1 if there is no marker or the
    // data ends before that value.
    const qsizetype dqt = jpeg.indexOf(QByteArray("\xFF\xDB", 2));
    return dqt < 0 || dqt + 6 > jpeg.size() ? -1 : quint8(jpeg[dqt + 5]);
}

TEST(Encoders, JpegQualityFollowsTheScale)
{
    const QImage image = gradient(64, 48);
    // 0.1 on this scale is libjpeg's quality 10, which the table value below confirms.
    const QByteArray low = encodeJpeg(image, 0.1);
    const QByteArray high = encodeJpeg(image, 0.9);
    ASSERT_FALSE(low.isEmpty());
    // libjpeg's table at quality 10 scales the base value 16 by 5: 80.
    EXPECT_EQ(firstQuantValue(low), 80);
    // The table alone would not show that the higher setting has any effect; the larger file does.
    EXPECT_LT(low.size(), high.size());
    const auto facts = readJpegFacts(low);
    ASSERT_TRUE(facts);
    EXPECT_FALSE(facts->progressive);
    EXPECT_EQ(facts->width, 64);
}

TEST(Encoders, PngCarriesTheGammaChunkAndThePixels)
{
    QTemporaryDir dir;
    const QImage image = gradient(20, 10);
    // 0.45455 is about 1/2.2; exiftool reports the inverse, hence the 2.2 expected below.
    const QByteArray png = encodePng(image, 0.45455);
    ASSERT_FALSE(png.isEmpty());
    const QString path = dir.filePath(QStringLiteral("g.png"));
    ASSERT_TRUE(imagetest::writeFile(path, png));
    const QJsonObject tags = imagetest::exiftoolNumeric({path}).value(path);
    EXPECT_NEAR(tags.value(QStringLiteral("PNG:Gamma")).toDouble(), 2.2, 0.001);
    EXPECT_EQ(tags.value(QStringLiteral("PNG:Interlace")).toInt(), 0);
    const auto decoded = imagetest::decodeAll(png);
    ASSERT_EQ(decoded.size(), 1u);
    // PNG is lossless, so the difference must be exactly zero once both images have the same pixel
    // format.
    EXPECT_EQ(testsupport::meanPixelDifference(decoded[0].convertToFormat(QImage::Format_RGB32), image), 0.0);
    // Without a gamma argument no chunk may be written; its name is searched for in the raw bytes.
    EXPECT_FALSE(encodePng(image).contains("gAMA"));
}

TEST(Encoders, EncodedDestinationWritesTheGivenProperties)
{
    auto destination = ImageDestination::createWithData(ImageType::Jpeg, 1);
    ASSERT_TRUE(destination);
    // The compression quality travels in the same dictionary as the metadata, so this one call has
    // to serve both the encoder and the metadata writer.
    PropertyDictionary properties{{kCGImagePropertyOrientation, 1},
                                  {kCGImagePropertyExifDictionary, PropertyDictionary{{kCGImagePropertyExifDateTimeOriginal, "2016:05:04 10:20:30"}}},
                                  {kCGImageDestinationLossyCompressionQuality, 0.1}};
    destination->addImage(gradient(32, 32), properties);
    ASSERT_TRUE(destination->finalize()) << qPrintable(destination->errorString());
    // The same 80 as for encodeJpeg at 0.1 shows that the quality in the dictionary reached the
    // encoder.
    EXPECT_EQ(firstQuantValue(destination->data()), 80);
    const auto source = ImageSource::createWithData(destination->data());
    ASSERT_TRUE(source);
    EXPECT_EQ(find(source->copyPropertiesAtIndex(0), kCGImagePropertyExifDictionary, kCGImagePropertyExifDateTimeOriginal)->text(),
              "2016:05:04 10:20:30");
}

TEST(Encoders, AnimatedGifLoopsEndlesslyWithGoodColours)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("clip.gif"));
    auto destination = ImageDestination::createWithUrl(path, ImageType::Gif, 4);
    ASSERT_TRUE(destination);
    // A loop count of 0 means repeating without end in a GIF, which exiftool shows as Infinite
    // further down.
    destination->setProperties({{kCGImagePropertyGIFDictionary, PropertyDictionary{{kCGImagePropertyGIFLoopCount, 0}}}});
    // The frames are added at 160 by 120, so the destination has to scale them to this size; the
    // pixel width read back below checks it.
    destination->setFrameSize(QSize(80, 60));
    // The shifts are 0, 40, 80 and 120, which gives the frames different colours to share one
    // palette.
    for (int i = 0; i < 4; ++i)
        destination->addImage(gradient(160, 120, i * 40));
    ASSERT_TRUE(destination->finalize()) << qPrintable(destination->errorString());

    const auto source = imagetest::sourceOf(path);
    ASSERT_TRUE(source);
    EXPECT_EQ(source->type(), ImageType::Gif);
    EXPECT_EQ(source->count(), 4);
    const PropertyDictionary p = source->copyPropertiesAtIndex(0);
    EXPECT_EQ(*find(p, kCGImagePropertyGIFDictionary, kCGImagePropertyGIFLoopCount), PropertyValue(0));
    EXPECT_EQ(*find(p, kCGImagePropertyPixelWidth), PropertyValue(80));

    // With this option ffprobe reads the stream through and fills nb_read_frames, so the 4 is a
    // count of frames really found and not a figure from a header.
    const QJsonObject probe = testsupport::ffprobe(path, {QStringLiteral("-count_frames")});
    const QJsonObject stream = probe.value(QStringLiteral("streams")).toArray().at(0).toObject();
    EXPECT_EQ(stream.value(QStringLiteral("nb_read_frames")).toString(), QStringLiteral("4"));
    EXPECT_EQ(testsupport::exiftool(path).value(QStringLiteral("GIF:AnimationIterations")).toString(), QStringLiteral("Infinite"));

    // One palette from all frames with dithering: locally the colours average out to
    // the source's (banding would not), so compare at a quarter of the size.
    const auto frames = imagetest::decodeAll(imagetest::readAll(path));
    ASSERT_FALSE(frames.empty());
    // Going from 80 by 60 to 20 by 15 averages blocks of 4 by 4 pixels, which evens out the dither
    // pattern.
    auto blurred = [](const QImage &image) {
        return image.convertToFormat(QImage::Format_RGB32).scaled(20, 15, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    };
    // Frame 0 was made with shift 0, so the plain gradient, scaled to the frame size, is what it
    // should look like.
    const QImage expected = gradient(160, 120).scaled(80, 60, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // A small difference is allowed because a palette cannot hold every colour of the gradient.
    EXPECT_LT(testsupport::meanPixelDifference(blurred(frames[0]), blurred(expected)), 4.0);
}

// Both the announced count and the number of frames added are zero, and finalize must still
// succeed and write a file.
TEST(Encoders, GifWithoutFramesIsStillAGif)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("empty.gif"));
    auto destination = ImageDestination::createWithUrl(path, ImageType::Gif, 0);
    ASSERT_TRUE(destination);
    ASSERT_TRUE(destination->finalize());
    const QJsonObject tags = testsupport::exiftool(path);
    EXPECT_EQ(tags.value(QStringLiteral("File:FileType")).toString(), QStringLiteral("GIF"));
    // The file type can be recognised from the first bytes alone, so the absence of an error entry
    // is checked as well.
    EXPECT_FALSE(tags.contains(QStringLiteral("ExifTool:Error")));
}

} // namespace
