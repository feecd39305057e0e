// Properties read from the sample photos and raws, compared with exiftool -n.

#include "ImageTestUtil.h"

#include "platform/image/GpsCoordinates.h"
#include "platform/image/ImageProperties.h"
#include "platform/image/ImageTypes.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QJsonArray>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace tagmoor::image;

// One row per sample file. A row without a type expects that opening the file fails, and its count
// is then not looked at. A row with a metadataGap still has type and count checked, but not its
// metadata.
struct Expected {
    const char *file;
    const char *type; // nullptr: no source can be made
    int count;
    const char *metadataGap = nullptr; // why Exiv2 cannot give this file's metadata
};

// Type and image count of every sample; the other facts come from exiftool.
const Expected kSamples[] = {
    {"photo/1343_exif.png", "public.png", 1},
    {"photo/2021-02-13-1929.heic", "public.heic", 1},
    {"photo/67-0_length_string.jpg", "public.jpeg", 1},
    {"photo/ABOVE_SEA_LEVEL.jpg", "public.jpeg", 1},
    {"photo/Apple.jpg", "public.jpeg", 1},
    {"photo/Arbitro.tiff", "public.tiff", 1},
    {"photo/avif_exif_xmp.avif", "public.avif", 1},
    {"photo/BELOW_SEA_LEVEL.JPG", "public.jpeg", 1},
    {"photo/BlueSquare.jpg", "public.jpeg", 1},
    {"photo/Canon.jpg", "public.jpeg", 1},
    {"photo/Canon_40D.jpg", "public.jpeg", 1},
    {"photo/DSC_3079.jpg", "public.jpeg", 1},
    {"photo/DSCN0010.jpg", "public.jpeg", 1},
    {"photo/ExifTool.tif", "public.tiff", 1},
    {"photo/exiv2-bug1199.webp", "org.webmproject.webp", 1},
    {"photo/exiv2-canon-eos-20d.jpg", "public.jpeg", 1},
    {"photo/exiv2-nikon-d70.jpg", "public.jpeg", 1},
    {"photo/ExtendedXMP.jpg", "public.jpeg", 1},
    {"photo/FurnaceCreekInn.jpg", "public.jpeg", 1},
    {"photo/GeoTiff.tif", "public.tiff", 1},
    {"photo/GIF.gif", "com.compuserve.gif", 1},
    {"photo/Google.jpg", "public.jpeg", 1},
    {"photo/GoPro.jpg", "public.jpeg", 1},
    {"photo/GPS.jpg", "public.jpeg", 1},
    {"photo/HMD_Nokia_8.3_5G_hdr.heif", "public.heic", 1},
    {"photo/IMG_5195.HEIC", "public.heic", 1},
    {"photo/iptc-psAPP13-wIPTC1-psAPP13-wIPTC2.jpg", "public.jpeg", 1},
    {"photo/IPTC.jpg", "public.jpeg", 1},
    {"photo/Jpeg2000.jp2", "public.jpeg-2000", 1},
    {"photo/landscape_1.jpg", "public.jpeg", 1},
    {"photo/landscape_6.jpg", "public.jpeg", 1},
    {"photo/long_description.jpg", "public.jpeg", 1},
    {"photo/MWG.jpg", "public.jpeg", 1},
    {"photo/Nikon.jpg", "public.jpeg", 1},
    {"photo/no_exif.jpg", "public.jpeg", 1},
    {"photo/photoshop-8x12-rgb24-all-metadata.png", "public.png", 1},
    {"photo/Photoshop.psd", "com.adobe.photoshop-image", 1},
    {"photo/PNG.png", "public.png", 1},
    {"photo/QuickTime.heic", "public.heic", 1},
    {"photo/RIFF.webp", "org.webmproject.webp", 1},
    {"photo/Samsung_Digimax_i50_MP3.jpg", "public.jpeg", 1},
    {"photo/Sony.HIF", "public.heic", 1},
    {"photo/Stonehenge.heic", "public.heic", 1},
    {"photo/windowsXpFields.jpg", "public.jpeg", 1},
    {"photo/withPanasonicFaces.jpg", "public.jpeg", 1},
    {"photo/XMP.jpg", "public.jpeg", 1},
    {"photo/xmpWriting_PictureWithMicrosoftXmp.jpg", "public.jpeg", 1},
    {"raw/Canon-R6-pruned.CR3", "com.canon.cr3-raw-image", 1},
    {"raw/CanonRaw.cr2", "com.canon.cr2-raw-image", 1},
    {"raw/CanonRaw.cr3", "com.canon.cr3-raw-image", 1, "Exiv2 0.27.6 rejects its metadata as corrupted"},
    {"raw/CanonRaw.crw", "com.canon.crw-raw-image", 1},
    {"raw/DNG.dng", "com.adobe.raw-image", 1},
    {"raw/FujiFilm.raf", "com.fuji.raw-image", 1},
    {"raw/IMG_1361.dng", "com.adobe.raw-image", 1},
    {"raw/Minolta.mrw", "com.konicaminolta.raw-image", 1},
    {"raw/Nikon.nef", "com.nikon.raw-image", 1},
    {"raw/Panasonic.rw2", "com.panasonic.rw2-raw-image", 1},
    {"raw/PhaseOne.iiq", "com.phaseone.raw-image", 1},
    {"raw/Sigma.x3f", nullptr, 0}, // neither Exiv2 nor LibRaw 0.20 reads Foveon files
};

// Brings a JSON value from exiftool into the text form that propertyText gives. Numbers are
// printed with up to 15 significant digits and no padding, so an orientation of 6.0 becomes "6"
// and matches ours; everything else is converted to a trimmed string.
QString textOf(const QJsonValue &value)
{
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', 15);
    return value.toVariant().toString().trimmed();
}

// An empty group means a top-level key. A missing property gives an empty string, which the
// comparison then reports if exiftool has a value for it.
QString propertyText(const PropertyDictionary &properties, const QString &group, const QString &key)
{
    const PropertyValue *value = group.isEmpty() ? find(properties, key) : find(properties, group, key);
    return value ? value->displayText().trimmed() : QString();
}

// A single keyword can arrive as a bare value and several as an array; both become a list. A
// missing tag gives an empty list, and a keyword that looks like a number goes through textOf to
// become text again.
QStringList keywordsOf(const QJsonValue &value)
{
    QStringList list;
    if (value.isArray())
        for (const QJsonValue &item : value.toArray())
            list << textOf(item);
    else if (!value.isUndefined())
        list << textOf(value);
    return list;
}

// Compares the key facts of one sample with exiftool's view of it; returns mismatches.
QStringList compare(const PropertyDictionary &p, const QJsonObject &tool, bool isRaw)
{
    QStringList problems;
    // Works in one direction only: a tag that exiftool does not report is skipped, even if we have
    // a value. A tag that exiftool reports and we lack shows up as a mismatch with empty text on
    // our side.
    auto check = [&](const char *tag, const QString &ours, const char *what) {
        const QJsonValue theirs = tool.value(QLatin1String(tag));
        if (theirs.isUndefined())
            return;
        if (textOf(theirs) != ours)
            problems << QStringLiteral("%1: exiftool %2 '%3', ours '%4'").arg(what, tag, textOf(theirs), ours);
    };
    // The tag names carry their exiftool group, so a date of the same name in XMP or another
    // directory is not taken for this one.
    check("ExifIFD:DateTimeOriginal", propertyText(p, kCGImagePropertyExifDictionary, kCGImagePropertyExifDateTimeOriginal), "original date");
    // CreateDate is exiftool's name for the Exif tag DateTimeDigitized.
    check("ExifIFD:CreateDate", propertyText(p, kCGImagePropertyExifDictionary, kCGImagePropertyExifDateTimeDigitized), "digitized date");
    check("IFD0:Make", propertyText(p, kCGImagePropertyTIFFDictionary, kCGImagePropertyTIFFMake), "make");
    check("IFD0:Model", propertyText(p, kCGImagePropertyTIFFDictionary, kCGImagePropertyTIFFModel), "model");
    check("IFD0:Orientation", propertyText(p, {}, kCGImagePropertyOrientation), "orientation");
    check("IPTC:ObjectName", propertyText(p, kCGImagePropertyIPTCDictionary, kCGImagePropertyIPTCObjectName), "object name");
    if (!isRaw) {
        // Width and height are joined by a space to match the numeric form of ImageSize, such as
        // "4000 3000". Raws do not take part in this check.
        const QString size = propertyText(p, {}, kCGImagePropertyPixelWidth) + QLatin1Char(' ')
            + propertyText(p, {}, kCGImagePropertyPixelHeight);
        check("Composite:ImageSize", size, "pixel size");
    }
    // Keywords are compared in both directions and in order: one that only we find is a mismatch
    // too, unlike the single tags above.
    const QStringList theirKeywords = keywordsOf(tool.value(QLatin1String("IPTC:Keywords")));
    QStringList ourKeywords;
    if (const PropertyValue *keywords = find(p, kCGImagePropertyIPTCDictionary, kCGImagePropertyIPTCKeywords))
        for (const PropertyValue &item : keywords->array())
            ourKeywords << item.text();
    if (theirKeywords != ourKeywords)
        problems << QStringLiteral("keywords: exiftool (%1), ours (%2)").arg(theirKeywords.join(u'|'), ourKeywords.join(u'|'));
    for (const char *axis : {"Latitude", "Longitude"}) {
        const QJsonValue theirs = tool.value(QStringLiteral("Composite:GPS%1").arg(QLatin1String(axis)));
        const PropertyValue *value = find(p, kCGImagePropertyGPSDictionary, QLatin1String(axis));
        // Absent on both sides counts as agreement.
        if (theirs.isUndefined() && !value)
            continue;
        if (theirs.isUndefined() || !value || !value->toDouble()) {
            problems << QStringLiteral("GPS %1 present on one side only").arg(QLatin1String(axis));
            continue;
        }
        // Our coordinate is a magnitude with a separate reference letter, while the composite tag
        // is signed. The two are joined before comparing, so 33.5 with S stands against -33.5.
        const QString ref = propertyText(p, kCGImagePropertyGPSDictionary, QLatin1String(axis) + QLatin1String("Ref"));
        const double ours = qstrcmp(axis, "Latitude") == 0 ? signedLatitude(*value->toDouble(), ref)
                                                           : signedLongitude(*value->toDouble(), ref);
        // A millionth of a degree of latitude is about 11 cm, enough room for rounding in the two
        // conversions.
        if (std::fabs(ours - theirs.toDouble()) > 1e-6)
            problems << QStringLiteral("GPS %1: exiftool %2, ours %3").arg(QLatin1String(axis)).arg(theirs.toDouble(), 0, 'g', 12).arg(ours, 0, 'g', 12);
    }
    return problems;
}

// Compares each row of kSamples with the file itself. Mismatches in the metadata are collected as
// text and reported per sample, so one run can show the problems of many files.
TEST(ReadProperties, SamplesMatchExiftool)
{
    REQUIRE_CORPUS();
    QStringList paths;
    for (const Expected &sample : kSamples)
        paths << testsupport::corpus(QLatin1String(sample.file));
    // All files go to exiftool in one call, and the results are looked up by path afterwards. A
    // smaller result would mean that some file has no entry, and its comparison would then be
    // against nothing.
    const auto tool = imagetest::exiftoolNumeric(paths);
    ASSERT_EQ(tool.size(), paths.size());
    for (const Expected &sample : kSamples) {
        SCOPED_TRACE(sample.file);
        const QString path = testsupport::corpus(QLatin1String(sample.file));
        const auto source = imagetest::sourceOf(path);
        // For an unreadable format the missing source is the expected result, and there is nothing
        // further to compare.
        if (!sample.type) {
            EXPECT_FALSE(source);
            continue;
        }
        // A fatal check, because source is dereferenced next. It ends the whole test, so samples
        // further down the table are not looked at after a failure here.
        ASSERT_TRUE(source);
        EXPECT_EQ(source->type(), QLatin1String(sample.type));
        EXPECT_EQ(source->count(), sample.count);
        // Only the first image is compared. The call is also made for samples with a gap, whose
        // list of problems is then ignored.
        const QStringList problems = compare(source->copyPropertiesAtIndex(0), tool.value(path), isRawType(source->type()));
        // The gap is asserted instead of skipped: once the metadata of such a file becomes
        // accessible, the test fails and the row has to be updated.
        if (sample.metadataGap) {
            EXPECT_FALSE(source->hasMetadataAccess()) << "now readable: remove the gap note";
            continue;
        }
        EXPECT_TRUE(problems.isEmpty()) << qPrintable(problems.join(QLatin1Char('\n')));
    }
}

// Keeps kSamples complete: a file added to either folder fails here until it has a row, so it
// cannot go untested unnoticed.
TEST(ReadProperties, EveryPhotoSampleIsListed)
{
    REQUIRE_CORPUS();
    QStringList listed;
    for (const Expected &sample : kSamples)
        listed << QString::fromLatin1(sample.file);
    // entryList gives bare names, so the folder is put back in front to get the form used in the
    // table. The match is case-sensitive: "BELOW_SEA_LEVEL.JPG" must be listed with that ending.
    for (const char *folder : {"photo", "raw"}) {
        const QDir dir(testsupport::corpus(QLatin1String(folder)));
        for (const QString &name : dir.entryList(QDir::Files)) {
            const QString relative = QLatin1String(folder) + QLatin1Char('/') + name;
            if (relative.startsWith(QLatin1String("photo/landscape_")) && !listed.contains(relative))
                continue; // the orientation series: two stand for all
            EXPECT_TRUE(listed.contains(relative)) << qPrintable(relative);
        }
    }
}

} // namespace
