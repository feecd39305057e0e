// Rewrites of every writable family: metadata changes as exiftool sees them, the
// pixels of every image unchanged.

#include "ImageTestUtil.h"

#include "platform/image/ImageDestination.h"
#include "platform/image/ImageProperties.h"
#include "platform/image/ImageTypes.h"

#include "support/TestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

using namespace tagmoor::image;

// One file for each writable family. The name also becomes part of the test name, so it must be
// unique and made of letters, digits or underscores.
struct Sample {
    const char *name;
    const char *corpusFile; // nullptr: the multi-page TIFF fixture
    const char *extension;
};

const Sample kSamples[] = {
    {"jpeg", "photo/DSCN0010.jpg", "jpg"},
    {"tiff", nullptr, "tif"},
    {"png", "photo/photoshop-8x12-rgb24-all-metadata.png", "png"},
    {"webp", "photo/exiv2-bug1199.webp", "webp"},
    {"dng", "raw/DNG.dng", "dng"},
};

// The groups that the "remove all groups" operation sets to null. No sample has all of them, so
// the operation also asks for the removal of groups that are absent, which must do no harm.
const QStringList kAllGroups = {
    kCGImagePropertyExifDictionary,        kCGImagePropertyGPSDictionary,         kCGImagePropertyTIFFDictionary,
    kCGImagePropertyGIFDictionary,         kCGImagePropertyJFIFDictionary,        kCGImagePropertyPNGDictionary,
    kCGImagePropertyIPTCDictionary,        kCGImagePropertyRawDictionary,         kCGImagePropertyMakerCanonDictionary,
    kCGImagePropertyMakerNikonDictionary,  kCGImagePropertyMakerMinoltaDictionary, kCGImagePropertyMakerFujiDictionary,
    kCGImagePropertyMakerOlympusDictionary, kCGImagePropertyMakerPentaxDictionary, kCGImageProperty8BIMDictionary,
    kCGImagePropertyExifAuxDictionary,     kCGImagePropertyOpenEXRDictionary,
};

// Builds a GPS group in the form Exif stores: magnitudes with separate references. Latitude
// -33.8688 becomes 33.8688 with "S", longitude 151.2093 stays with "E", and altitude -12 becomes
// 12 with "1" for below sea level.
PropertyDictionary sydneyGps()
{
    const double latitude = -33.8688, longitude = 151.2093, altitude = -12;
    return {
        {kCGImagePropertyGPSLatitude, double(float(std::fabs(latitude)))},
        {kCGImagePropertyGPSLatitudeRef, latitude < 0 ? "S" : "N"},
        {kCGImagePropertyGPSLongitude, double(float(std::fabs(longitude)))},
        {kCGImagePropertyGPSLongitudeRef, longitude < 0 ? "W" : "E"},
        {kCGImagePropertyGPSAltitude, double(float(std::fabs(altitude)))},
        {kCGImagePropertyGPSAltitudeRef, altitude < 0 ? "1" : "0"},
        {kCGImagePropertyGPSDateStamp, "2016:05:04"},
        {kCGImagePropertyGPSTimeStamp, "10:20:30"},
        {kCGImagePropertyGPSVersion, "2.2.0.0"},
        {kCGImagePropertyGPSSpeedRef, "K"},
        {kCGImagePropertyGPSSpeed, 0.0},
        {kCGImagePropertyGPSTrackRef, "T"},
        {kCGImagePropertyGPSTrack, 0.0},
    };
}

// Tells whether some tag name starts with the prefix. Callers include the colon, so "GPS:" matches
// the GPS directory and not a group whose name merely begins with those letters.
bool hasTagOfGroup(const QJsonObject &tags, const QString &groupPrefix)
{
    for (auto it = tags.begin(); it != tags.end(); ++it)
        if (it.key().startsWith(groupPrefix))
            return true;
    return false;
}

// One change together with its proof. The first function gets the image's own properties and
// returns what is handed to the rewrite; the second looks at the tags exiftool finds in the
// written file.
struct Operation {
    const char *name;
    std::function<PropertyDictionary(const PropertyDictionary &own)> properties;
    std::function<void(const QJsonObject &tags, const Sample &sample)> check;
};

const Operation kOperations[] = {
    {"change date",
     [](const PropertyDictionary &) {
         // Ignores the image's own properties and names a single key, so this is the case of a
         // partial dictionary.
         return PropertyDictionary{{kCGImagePropertyExifDictionary,
                                    PropertyDictionary{{kCGImagePropertyExifDateTimeOriginal, "2019:05:04 10:00:00"}}}};
     },
     [](const QJsonObject &tags, const Sample &) {
         EXPECT_EQ(tags.value(QStringLiteral("ExifIFD:DateTimeOriginal")).toString(), QStringLiteral("2019:05:04 10:00:00"));
     }},
    {"set GPS",
     [](const PropertyDictionary &own) {
         // Starts from everything the image already has, so this is the case of a full dictionary
         // written back with one group exchanged.
         PropertyDictionary properties = own;
         properties[kCGImagePropertyGPSDictionary] = sydneyGps();
         return properties;
     },
     [](const QJsonObject &tags, const Sample &) {
         // The coordinates went through a float. Near 151 floats are about 0.000015 apart, which
         // gives an error of up to 0.0000076 and explains the tolerance; 12 is exact as a float,
         // so the altitude can be held tighter.
         EXPECT_NEAR(tags.value(QStringLiteral("Composite:GPSLatitude")).toDouble(), -33.8688, 1e-5);
         EXPECT_NEAR(tags.value(QStringLiteral("Composite:GPSLongitude")).toDouble(), 151.2093, 1e-5);
         EXPECT_NEAR(tags.value(QStringLiteral("Composite:GPSAltitude")).toDouble(), -12, 1e-6);
         EXPECT_EQ(tags.value(QStringLiteral("GPS:GPSAltitudeRef")).toInt(), 1);
         EXPECT_EQ(tags.value(QStringLiteral("GPS:GPSDateStamp")).toString(), QStringLiteral("2016:05:04"));
         EXPECT_EQ(tags.value(QStringLiteral("GPS:GPSTimeStamp")).toString(), QStringLiteral("10:20:30"));
         // The version is given as dotted text but stored as four bytes, which exiftool prints
         // with spaces in numeric mode.
         EXPECT_EQ(tags.value(QStringLiteral("GPS:GPSVersionID")).toString(), QStringLiteral("2 2 0 0"));
     }},
    {"remove GPS",
     [](const PropertyDictionary &) { return PropertyDictionary{{kCGImagePropertyGPSDictionary, nullptr}}; },
     [](const QJsonObject &tags, const Sample &) {
         EXPECT_FALSE(hasTagOfGroup(tags, QStringLiteral("GPS:")));
         // Derived tags have the prefix "Composite:", so the search for "GPS:" does not cover this
         // one.
         EXPECT_FALSE(tags.contains(QStringLiteral("Composite:GPSLatitude")));
     }},
    {"remove all groups",
     [](const PropertyDictionary &) {
         PropertyDictionary properties;
         for (const QString &group : kAllGroups)
             properties[group] = nullptr;
         return properties;
     },
     [](const QJsonObject &tags, const Sample &) {
         EXPECT_FALSE(hasTagOfGroup(tags, QStringLiteral("ExifIFD:")));
         EXPECT_FALSE(hasTagOfGroup(tags, QStringLiteral("GPS:")));
         EXPECT_FALSE(hasTagOfGroup(tags, QStringLiteral("IPTC:")));
         EXPECT_FALSE(hasTagOfGroup(tags, QStringLiteral("JFIF:")));
         // IFD0 also holds tags the image cannot do without, such as the size and strip offsets of
         // a TIFF. The directory can therefore not be required to be empty, and descriptive tags
         // are looked up by name.
         for (const char *tag : {"IFD0:Make", "IFD0:Model", "IFD0:DateTime", "IFD0:Artist", "IFD0:Copyright", "IFD0:Software"})
             EXPECT_FALSE(tags.contains(QLatin1String(tag))) << tag;
     }},
};

class Rewrite : public ::testing::TestWithParam<Sample> {};

// Rewrites one sample once per operation and looks at each result three ways: through exiftool,
// through our own reader, and by comparing the image content with the original.
TEST_P(Rewrite, ChangesAsExiftoolSeesThemWithPixelsUnchanged)
{
    REQUIRE_CORPUS();
    const Sample sample = GetParam();
    QTemporaryDir dir;
    QByteArray original;
    // The original is also kept as a file, because the comparison of raw data blocks works on
    // paths.
    QString sourcePath = dir.filePath(QStringLiteral("source.%1").arg(QLatin1String(sample.extension)));
    if (sample.corpusFile) {
        original = imagetest::readAll(testsupport::corpus(QLatin1String(sample.corpusFile)));
    } else {
        // Three pages in which the middle one differs in size and content, so a lost or misplaced
        // page shows up in the comparison.
        QImage red(40, 30, QImage::Format_RGB888), gradient(24, 16, QImage::Format_RGB888);
        red.fill(Qt::red);
        // The factors keep the colours in range: x ends at 23 and gives 230, y ends at 15 and
        // gives 225.
        for (int y = 0; y < gradient.height(); ++y)
            for (int x = 0; x < gradient.width(); ++x)
                gradient.setPixelColor(x, y, QColor(x * 10, y * 15, 128));
        original = imagetest::makeMultiPageTiff({red, gradient, red});
    }
    ASSERT_FALSE(original.isEmpty());
    ASSERT_TRUE(imagetest::writeFile(sourcePath, original));
    const auto source = ImageSource::createWithData(original);
    ASSERT_TRUE(source);
    // Decoded once before any rewrite, as the reference for all operations.
    const std::vector<QImage> pixels = imagetest::decodeAll(original);
    ASSERT_FALSE(pixels.empty());
    if (!sample.corpusFile) {
        // Makes sure the built TIFF really is read as three images; otherwise the checks of the
        // later pages would prove nothing.
        ASSERT_EQ(source->count(), 3);
    }

    // Each operation starts from the same unchanged source, not from the result of the one before,
    // so their order does not matter.
    for (const Operation &operation : kOperations) {
        SCOPED_TRACE(operation.name);
        const QByteArray written = imagetest::rewrite(*source, operation.properties(source->copyPropertiesAtIndex(0)));
        ASSERT_FALSE(written.isEmpty());
        // The file is named after the operation, as in "remove-all-groups.tif", so the results do
        // not overwrite each other.
        const QString path = dir.filePath(QStringLiteral("%1.%2").arg(QString::fromLatin1(operation.name).replace(u' ', u'-'), QLatin1String(sample.extension)));
        ASSERT_TRUE(imagetest::writeFile(path, written));
        const QJsonObject tags = imagetest::exiftoolNumeric({path}).value(path);
        ASSERT_FALSE(tags.isEmpty());
        // An error or warning from exiftool points to a damaged structure even when the expected
        // tags are there, so neither is accepted.
        EXPECT_FALSE(tags.contains(QStringLiteral("ExifTool:Error"))) << qPrintable(tags.value(QStringLiteral("ExifTool:Error")).toString());
        EXPECT_FALSE(tags.contains(QStringLiteral("ExifTool:Warning"))) << qPrintable(tags.value(QStringLiteral("ExifTool:Warning")).toString());
        operation.check(tags, sample);

        const auto reread = ImageSource::createWithData(written);
        ASSERT_TRUE(reread);
        EXPECT_EQ(reread->type(), source->type());
        EXPECT_EQ(reread->count(), source->count());
        if (qstrcmp(operation.name, "change date") == 0) {
            // Our own reading finds the change too, so a second rewrite keeps it.
            const PropertyDictionary again = reread->copyPropertiesAtIndex(0);
            const PropertyValue *date = find(again, kCGImagePropertyExifDictionary, kCGImagePropertyExifDateTimeOriginal);
            ASSERT_TRUE(date);
            EXPECT_EQ(date->text(), QStringLiteral("2019:05:04 10:00:00"));
        }
        // Raws leave the loop body here and never reach the pixel comparison.
        if (isRawType(source->type())) {
            // A trimmed raw decodes from whatever follows its data: compare the data.
            const QList<QByteArray> before = imagetest::tiffDataBlocks(sourcePath);
            // Two empty lists would compare equal, so the source must yield at least one block for
            // the next check to mean something.
            ASSERT_FALSE(before.isEmpty());
            EXPECT_EQ(imagetest::tiffDataBlocks(path), before);
            continue;
        }
        const std::vector<QImage> after = imagetest::decodeAll(written);
        // Fatal, because the loop indexes both vectors by the size of the first decoding.
        ASSERT_EQ(after.size(), pixels.size());
        // QImage equality covers size and format as well as the pixels, and the message names the
        // page that differs.
        for (std::size_t i = 0; i < pixels.size(); ++i)
            EXPECT_TRUE(after[i] == pixels[i]) << "image " << i << " changed";
    }
}

// A rewrite that changes nothing must give back the input byte for byte, not merely an equivalent
// file.
TEST(RewriteUnchanged, RemovingAbsentGroupsKeepsTheBytes)
{
    REQUIRE_CORPUS();
    const QByteArray original = imagetest::readAll(testsupport::corpus("photo/Canon.jpg"));
    const auto source = ImageSource::createWithData(original);
    ASSERT_TRUE(source);
    // Precondition: with a GPS group in the photo, the removal below would be a real change.
    ASSERT_FALSE(group(source->copyPropertiesAtIndex(0), kCGImagePropertyGPSDictionary));
    EXPECT_EQ(imagetest::rewrite(*source, {{kCGImagePropertyGPSDictionary, nullptr}}), original);
    // Handing back the properties just read is the other way to ask for nothing.
    EXPECT_EQ(imagetest::rewrite(*source, source->copyPropertiesAtIndex(0)), original);
}

// The photo date change: the bare TIFF group as container properties, the bare Exif
// group as image properties.
TEST(RewriteUnchanged, BareGroupsGoWhereTheyBelong)
{
    REQUIRE_CORPUS();
    QTemporaryDir dir;
    const auto source = imagetest::sourceOf(testsupport::corpus("photo/Canon_40D.jpg"));
    ASSERT_TRUE(source);
    PropertyDictionary properties = source->copyPropertiesAtIndex(0);
    // Works on a copy of the group, as does the TIFF part below. Both groups are dereferenced
    // directly, so the sample must have them.
    PropertyDictionary exif = *group(properties, kCGImagePropertyExifDictionary);
    exif[kCGImagePropertyExifDateTimeOriginal] = "2019:05:04 10:00:00";
    // Five seconds later than the original date, so that the checks can tell the two Exif dates
    // apart.
    exif[kCGImagePropertyExifDateTimeDigitized] = "2019:05:04 10:00:05";
    PropertyDictionary tiff = *group(properties, kCGImagePropertyTIFFDictionary);
    tiff[kCGImagePropertyTIFFDateTime] = "2019:05:04 10:00:00";
    auto destination = ImageDestination::createWithData(source->type(), source->count());
    ASSERT_TRUE(destination);
    // The destination is filled before finalize(), and its data is read only after finalize() has
    // succeeded.
    destination->setProperties(tiff);
    destination->addImageFromSource(*source, 0, exif);
    ASSERT_TRUE(destination->finalize()) << qPrintable(destination->errorString());
    const QString path = dir.filePath(QStringLiteral("dated.jpg"));
    ASSERT_TRUE(imagetest::writeFile(path, destination->data()));
    const QJsonObject tags = imagetest::exiftoolNumeric({path}).value(path);
    EXPECT_EQ(tags.value(QStringLiteral("ExifIFD:DateTimeOriginal")).toString(), QStringLiteral("2019:05:04 10:00:00"));
    EXPECT_EQ(tags.value(QStringLiteral("ExifIFD:CreateDate")).toString(), QStringLiteral("2019:05:04 10:00:05"));
    // ModifyDate is exiftool's name for the TIFF tag DateTime, so this shows that the container
    // properties arrived.
    EXPECT_EQ(tags.value(QStringLiteral("IFD0:ModifyDate")).toString(), QStringLiteral("2019:05:04 10:00:00"));
    // Was never edited, so it shows that the rest of the TIFF group survives.
    EXPECT_EQ(tags.value(QStringLiteral("IFD0:Make")).toString(), QStringLiteral("Canon"));
    EXPECT_FALSE(tags.contains(QStringLiteral("IFD0:DateTimeOriginal"))); // IFD0 has such a tag too
}

// A JPEG's XMP is parsed only for changes that need it, and kept byte for byte otherwise.
TEST(RewriteUnchanged, JpegXmpFollowsTheGroups)
{
    REQUIRE_CORPUS();
    QTemporaryDir dir;
    // exiftool edits the file in place, so the test works on a copy in the temporary folder.
    const QString photo = testsupport::copyCorpus("photo/DSCN0010.jpg", dir.path());
    // Adds an XMP title and lens, which no case touches, and an XMP position besides the one in
    // the photo's GPS directory.
    ASSERT_TRUE(testsupport::exiftoolWrite(photo, {QStringLiteral("-XMP-dc:Title=Harbour"), QStringLiteral("-XMP-exif:GPSLatitude=43.46"),
                                                   QStringLiteral("-XMP-exif:GPSLatitudeRef=N"), QStringLiteral("-XMP-aux:Lens=Zoom 24mm")}));
    const auto source = imagetest::sourceOf(photo);
    ASSERT_TRUE(source);
    const PropertyDictionary own = source->copyPropertiesAtIndex(0);
    // Confirms that the XMP lens was written and is read back, under the key LensModel of the
    // ExifAux group.
    EXPECT_EQ(find(own, kCGImagePropertyExifAuxDictionary, QStringLiteral("LensModel"))->text(), QStringLiteral("Zoom 24mm"));

    struct Case {
        const char *name;
        PropertyDictionary properties;
        // Whether the position must still be there afterwards. It holds for the XMP copy and the
        // GPS directory alike.
        bool xmpGps;
    };
    const Case cases[] = {
        {"date", {{kCGImagePropertyExifDictionary, PropertyDictionary{{kCGImagePropertyExifDateTimeOriginal, "2019:05:04 10:00:00"}}}}, true},
        {"no-gps", {{kCGImagePropertyGPSDictionary, nullptr}}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QLatin1String(c.name) + QLatin1String(".jpg"));
        ASSERT_TRUE(imagetest::writeFile(path, imagetest::rewrite(*source, c.properties)));
        const QJsonObject tags = imagetest::exiftoolNumeric({path}).value(path);
        // A rewritten packet spells the MicrosoftPhoto namespace as Exiv2 registers it
        // (with a final slash), which exiftool calls a minor fault; nothing else may warn.
        const QString warning = tags.value(QStringLiteral("ExifTool:Warning")).toString();
        // The exception applies only to the case that names the GPS group, since that one rewrites
        // the packet. The date change leaves the packet alone, so there even this warning would be
        // a failure.
        EXPECT_TRUE(warning.isEmpty() || (c.properties.count(kCGImagePropertyGPSDictionary) && warning.contains(QLatin1String("MicrosoftPhoto"))))
            << qPrintable(warning);
        EXPECT_EQ(tags.value(QStringLiteral("XMP-dc:Title")).toString(), QStringLiteral("Harbour"));
        EXPECT_EQ(tags.value(QStringLiteral("XMP-aux:Lens")).toString(), QStringLiteral("Zoom 24mm"));
        // Removing the GPS group has to clear both places; if the XMP latitude stayed, the photo
        // would still reveal where it was taken.
        EXPECT_EQ(tags.contains(QStringLiteral("XMP-exif:GPSLatitude")), c.xmpGps);
        EXPECT_EQ(tags.contains(QStringLiteral("GPS:GPSLatitude")), c.xmpGps);
    }
}

// Makes one instance of the Rewrite test per row of kSamples, named after the row, so a failure
// shows its family, as in "Families/Rewrite" with the ending "/jpeg".
INSTANTIATE_TEST_SUITE_P(Families, Rewrite, ::testing::ValuesIn(kSamples),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
