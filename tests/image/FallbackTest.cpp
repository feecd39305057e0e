// Types that cannot be rewritten: raws end as a TIFF with the given properties,
// other read-only types get no destination.

#include "ImageTestUtil.h"

#include "platform/image/ImageDestination.h"
#include "platform/image/ImageProperties.h"
#include "platform/image/ImageTypes.h"

#include "support/TestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace tagmoor::image;

// The trimmed read-only raws of the sample set do not decode reliably: the DNG is
// the one whose pixels LibRaw renders in every build.
TEST(TiffFallback, DecodableRawEndsAsTiffWithTheGivenProperties)
{
    REQUIRE_CORPUS();
    QTemporaryDir dir;
    const auto source = imagetest::sourceOf(testsupport::corpus("raw/DNG.dng"));
    ASSERT_TRUE(source);
    // The DNG group has to be there at the start, or its absence from the reread TIFF at the end
    // would prove nothing.
    ASSERT_TRUE(group(source->copyPropertiesAtIndex(0), kCGImagePropertyDNGDictionary));

    // The name keeps the raw extension while the type argument says TIFF, so the test also shows
    // that the argument decides the format and not the file name.
    const QString output = dir.filePath(QStringLiteral("DNG.dng"));
    auto destination = ImageDestination::createWithUrl(output, ImageType::Tiff, 1);
    ASSERT_TRUE(destination);
    PropertyDictionary properties = source->copyPropertiesAtIndex(0);
    properties[kCGImagePropertyExifDictionary].dictionary()[kCGImagePropertyExifDateTimeOriginal] = "2019:05:04 10:00:00";
    // A null value asks for the whole group to be dropped, and the reread below must find no GPS
    // group.
    properties[kCGImagePropertyGPSDictionary] = nullptr;
    destination->addImageFromSource(*source, 0, properties);
    ASSERT_TRUE(destination->finalize()) << qPrintable(destination->errorString());

    const QJsonObject tags = imagetest::exiftoolNumeric({output}).value(output);
    // exiftool names the type after the extension; the bytes are a plain TIFF.
    const QByteArray head = imagetest::readAll(output).left(4);
    // Both byte orders are valid TIFF headers, so the test ties the writer to neither.
    EXPECT_TRUE(head == QByteArray("II*\0", 4) || head == QByteArray("MM\0*", 4));
    EXPECT_EQ(tags.value(QStringLiteral("ExifIFD:DateTimeOriginal")).toString(), QStringLiteral("2019:05:04 10:00:00"));
    EXPECT_EQ(tags.value(QStringLiteral("IFD0:Make")).toString(), QStringLiteral("Canon"));
    // The pixels are rendered upright, so any other orientation would make a viewer turn them a
    // second time.
    EXPECT_EQ(tags.value(QStringLiteral("IFD0:Orientation")).toInt(), 1);
    // These tags describe raw sensor data. Left beside rendered pixels they would let a reader
    // take the file for a DNG again. CFAPattern2 is looked for in both places, IFD0 and a SubIFD.
    for (const char *tag : {"IFD0:DNGVersion", "IFD0:UniqueCameraModel", "IFD0:ColorMatrix1", "IFD0:CFAPattern2", "SubIFD:CFAPattern2"})
        EXPECT_FALSE(tags.contains(QLatin1String(tag))) << tag;
    const auto reread = imagetest::sourceOf(output);
    ASSERT_TRUE(reread);
    // The source is made from the bytes alone, so the .dng name cannot influence the type found
    // here.
    EXPECT_EQ(reread->type(), ImageType::Tiff);
    const PropertyDictionary written = reread->copyPropertiesAtIndex(0);
    EXPECT_FALSE(group(written, kCGImagePropertyDNGDictionary));
    EXPECT_FALSE(group(written, kCGImagePropertyGPSDictionary));
    // As the type is now TIFF, decodeAll reads every page through QImageReader. A count of one
    // means that no preview or second page came along.
    EXPECT_EQ(imagetest::decodeAll(imagetest::readAll(output)).size(), 1u);
}

// Opening the raw, creating the destination and adding the image all go through; the decoding
// failure shows only in finalize(), which is where a caller has to check.
TEST(TiffFallback, UndecodableRawReportsWhyAndWritesNothing)
{
    REQUIRE_CORPUS();
    QTemporaryDir dir;
    const auto source = imagetest::sourceOf(testsupport::corpus("raw/CanonRaw.crw"));
    ASSERT_TRUE(source);
    const QString output = dir.filePath(QStringLiteral("CanonRaw.crw"));
    auto destination = ImageDestination::createWithUrl(output, ImageType::Tiff, 1);
    ASSERT_TRUE(destination);
    destination->addImageFromSource(*source, 0, {});
    EXPECT_FALSE(destination->finalize());
    // The message must name decoding as the cause, so only that word is compared and the rest of
    // the text may change.
    EXPECT_TRUE(destination->errorString().contains(QLatin1String("decode"))) << qPrintable(destination->errorString());
    EXPECT_FALSE(QFile::exists(output));
}

// Each file opens as a source first, so the null destination is a refusal of the type and not the
// result of an unreadable file.
TEST(TiffFallback, ReadOnlyTypesGetNoDestination)
{
    REQUIRE_CORPUS();
    for (const char *file : {"photo/GIF.gif", "photo/Stonehenge.heic", "photo/Jpeg2000.jp2", "raw/FujiFilm.raf",
                             "raw/Minolta.mrw", "raw/Panasonic.rw2", "raw/Nikon.nef"}) {
        SCOPED_TRACE(file);
        const auto source = imagetest::sourceOf(testsupport::corpus(QLatin1String(file)));
        ASSERT_TRUE(source);
        EXPECT_FALSE(ImageDestination::createWithData(source->type(), source->count()));
    }
    QImage bmp(4, 4, QImage::Format_RGB32);
    bmp.fill(Qt::blue);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x.bmp"));
    ASSERT_TRUE(bmp.save(path));
    const auto source = imagetest::sourceOf(path);
    ASSERT_TRUE(source);
    EXPECT_EQ(source->type(), ImageType::Bmp);
    EXPECT_FALSE(ImageDestination::createWithData(source->type(), source->count()));
}

// HEIC gets no destination of its own type, yet its picture can go into a TIFF one. The source's
// properties are passed on unchanged, so the camera make and the GPS position must arrive with the
// pixels.
TEST(TiffFallback, HeicDecodesUprightIntoATiff)
{
    REQUIRE_CORPUS();
    QTemporaryDir dir;
    const auto source = imagetest::sourceOf(testsupport::corpus("photo/Stonehenge.heic"));
    ASSERT_TRUE(source);
    const QString output = dir.filePath(QStringLiteral("Stonehenge.tif"));
    auto destination = ImageDestination::createWithUrl(output, ImageType::Tiff, 1);
    ASSERT_TRUE(destination);
    destination->addImageFromSource(*source, 0, source->copyPropertiesAtIndex(0));
    ASSERT_TRUE(destination->finalize()) << qPrintable(destination->errorString());
    const QJsonObject tags = imagetest::exiftoolNumeric({output}).value(output);
    EXPECT_EQ(tags.value(QStringLiteral("IFD0:ImageWidth")).toInt(), 300);
    EXPECT_EQ(tags.value(QStringLiteral("IFD0:Make")).toString(), QStringLiteral("NIKON CORPORATION"));
    EXPECT_TRUE(tags.contains(QStringLiteral("GPS:GPSLatitude")));
}

} // namespace
