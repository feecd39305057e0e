// The JPEG rewrite from a file source: Exif texts edited in place or in an appended
// IFD, the scans copied from the source file. exiftool reads the change, the scans
// and every other segment are the source's bytes, the source stays as it was.

#include "ImageTestUtil.h"

#include "platform/image/ContainerFacts.h"
#include "platform/image/ImageDestination.h"
#include "platform/image/ImageProperties.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace tagmoor::image;

// The length is given because the literal contains NULs. The signature matters as XMP uses the
// same APP1 marker.
const QByteArray kExifSignature("Exif\0\0", 6);

// Splits a JPEG so that the Exif, which may change, is kept apart from the parts that must not.
struct Segments {
    QList<QByteArray> kept; // every segment before the scans but the first Exif APP1
    QByteArray exif;        // the first Exif APP1, empty if none
    // Offset at which the scans start, taken from forEachJpegSegment. Check that it is positive
    // before use: mid(-1) would return the whole file.
    qsizetype scan = -1;
};

// A segment runs from its 0xFF marker byte, so the signature lies at 4, behind two marker and two
// length bytes. A second Exif APP1 goes into kept, as only the first one is subject to editing.
Segments segmentsOf(const QByteArray &bytes)
{
    Segments out;
    out.scan = forEachJpegSegment(bytes, [&](quint8 marker, qsizetype at, qsizetype size) {
        const QByteArray segment = bytes.mid(at, size);
        if (out.exif.isEmpty() && marker == 0xE1 && segment.mid(4, 6) == kExifSignature)
            out.exif = segment;
        else
            out.kept << segment;
    });
    return out;
}

// The first Exif APP1 moved behind the tables and the frame, right before the scan.
QByteArray exifBeforeScan(const QByteArray &bytes)
{
    const Segments segments = segmentsOf(bytes);
    // The segment walk does not deliver the SOI, so it is put back by hand.
    QByteArray out("\xFF\xD8", 2);
    for (const QByteArray &segment : segments.kept)
        out += segment;
    return out + segments.exif + bytes.mid(segments.scan);
}

// The Exif's IFD0 offset pointed past its segment.
QByteArray brokenIfd0(const QByteArray &bytes)
{
    QByteArray out = bytes;
    const qsizetype at = out.indexOf(kExifSignature);
    // The TIFF header follows the six signature bytes and has its IFD0 offset at 4. The bytes read
    // as 0x7FFFFF00 in big-endian and 0x00FFFF7F in little-endian order, both far beyond the 64 KB
    // a segment can hold. Without Exif the bytes stay as they are.
    if (at >= 0)
        out.replace(at + 6 + 4, 4, QByteArray("\x7F\xFF\xFF\x00", 4));
    return out;
}

// Keeps the outcome of each step, so that a test can tell a refused type from a failed finalize or
// a failed write.
struct Result {
    bool created = false;
    bool finalized = false;
    bool written = false;
    QByteArray data; // data() of the destination
};

// Runs the whole rewrite for the first image. created stays false if the input is no readable
// source or its type gets no destination, and the other fields then keep their defaults.
Result rewriteFile(const QString &input, const QString &output, const PropertyDictionary &container,
                   const PropertyDictionary &properties)
{
    Result result;
    // Opens by path, unlike imagetest::sourceOf, so that the scans can be copied from the file
    // later.
    const auto source = ImageSource::createWithFile(input);
    if (!source)
        return result;
    auto destination = ImageDestination::createWithData(source->type(), source->count());
    if (!destination)
        return result;
    result.created = true;
    // Container properties are set before the image is added, and not at all when there are none.
    if (!container.empty())
        destination->setProperties(container);
    destination->addImageFromSource(*source, 0, properties);
    result.finalized = destination->finalize();
    // Writes even when finalize() failed, because the broken Exif test checks what is written in
    // that case.
    result.written = destination->writeToFile(output);
    result.data = destination->data();
    return result;
}

// The smallest useful change: one text of 19 characters, which can replace an existing date of the
// usual form without moving anything.
const PropertyDictionary kDateChange{{kCGImagePropertyExifDictionary,
                                      PropertyDictionary{{kCGImagePropertyExifDateTimeOriginal, "2019:05:04 10:00:00"}}}};

// One rewrite with its expected tags. container goes to setProperties(), properties to the image
// itself.
struct Case {
    const char *name;
    const char *corpusFile;
    std::function<QByteArray(const QByteArray &)> fixture; // nullptr: the file as it is
    PropertyDictionary container;
    PropertyDictionary properties;
    std::map<QString, QString> expected; // exiftool tag -> value
};

const std::map<QString, QString> kDateSeen{{QStringLiteral("ExifIFD:DateTimeOriginal"), QStringLiteral("2019:05:04 10:00:00")}};

// The cases differ in what the source already has: the date itself, an Exif IFD without it, no
// Exif IFD, or no Exif at all. One case gives its dates as bare keys outside any group, and Make
// and ModifyDate through the container.
std::vector<Case> cases()
{
    return {
        {"date-in-place", "photo/DSCN0010.jpg", nullptr, {}, kDateChange, kDateSeen},
        {"bare-date-and-tiff-group", "photo/Canon_40D.jpg", nullptr,
         {{kCGImagePropertyTIFFDateTime, "2019:05:04 10:00:00"}, {kCGImagePropertyTIFFMake, "Canon Incorporated"}},
         {{kCGImagePropertyExifDateTimeOriginal, "2019:05:04 10:00:00"},
          {kCGImagePropertyExifDateTimeDigitized, "2019:05:04 10:00:05"}},
         {{QStringLiteral("ExifIFD:DateTimeOriginal"), QStringLiteral("2019:05:04 10:00:00")},
          {QStringLiteral("ExifIFD:CreateDate"), QStringLiteral("2019:05:04 10:00:05")},
          {QStringLiteral("IFD0:ModifyDate"), QStringLiteral("2019:05:04 10:00:00")},
          {QStringLiteral("IFD0:Make"), QStringLiteral("Canon Incorporated")},
          {QStringLiteral("IFD0:Model"), QStringLiteral("Canon EOS 40D")}}},
        {"date-added-to-exif-ifd", "photo/67-0_length_string.jpg", nullptr, {}, kDateChange, kDateSeen},
        {"exif-ifd-added", "photo/landscape_1.jpg", nullptr, {}, kDateChange, kDateSeen},
        {"no-exif-gets-one", "photo/ExtendedXMP.jpg", nullptr, {}, kDateChange, kDateSeen},
        {"no-exif-with-iptc", "photo/IPTC.jpg", nullptr, {}, kDateChange, kDateSeen},
        {"exif-after-tables", "photo/Canon_40D.jpg", exifBeforeScan, {}, kDateChange, kDateSeen},
        // Through Exiv2: a GPS IFD is new (with its version tag), a group goes.
        {"gps-added", "photo/Canon.jpg", nullptr, {},
         {{kCGImagePropertyGPSDictionary, PropertyDictionary{{kCGImagePropertyGPSDateStamp, "2016:05:04"}}}},
         {{QStringLiteral("GPS:GPSDateStamp"), QStringLiteral("2016:05:04")}, {QStringLiteral("GPS:GPSVersionID"), QStringLiteral("2 2 0 0")}}},
        {"group-removed", "photo/DSCN0010.jpg", nullptr, {}, {{kCGImagePropertyGPSDictionary, nullptr}},
         {{QStringLiteral("IFD0:Make"), QStringLiteral("NIKON")}}},
    };
}

// GoogleTest finds this overload by the type's namespace and names the case in its messages;
// otherwise it would dump the raw bytes of the struct.
void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.name;
}

class JpegFastPath : public ::testing::TestWithParam<Case> {};

TEST_P(JpegFastPath, ChangesWhatWasAskedAndKeepsEveryOtherByte)
{
    REQUIRE_CORPUS();
    const Case c = GetParam();
    QTemporaryDir dir;
    const QString input = dir.filePath(QStringLiteral("source.jpg"));
    QByteArray original = imagetest::readAll(testsupport::corpus(QLatin1String(c.corpusFile)));
    // Applied before the file is written, so original is the exact input that all later
    // comparisons use.
    if (c.fixture)
        original = c.fixture(original);
    ASSERT_TRUE(imagetest::writeFile(input, original));
    const QString output = dir.filePath(QStringLiteral("out.jpg"));

    const Result result = rewriteFile(input, output, c.container, c.properties);
    ASSERT_TRUE(result.created);
    EXPECT_TRUE(result.finalized);
    ASSERT_TRUE(result.written);
    const QByteArray written = imagetest::readAll(output);
    // Memory and file output have to agree, although the scans may be fetched separately for each.
    EXPECT_EQ(result.data, written);
    EXPECT_EQ(imagetest::readAll(input), original); // the source is untouched

    const auto both = imagetest::exiftoolNumeric({input, output});
    const QJsonObject tags = both.value(output);
    ASSERT_FALSE(tags.isEmpty());
    EXPECT_FALSE(tags.contains(QStringLiteral("ExifTool:Error"))) << qPrintable(tags.value(QStringLiteral("ExifTool:Error")).toString());
    // No warning but the source's own (IPTC.jpg's stale IPTC digest).
    const QString warning = QStringLiteral("ExifTool:Warning");
    // A warning missing on both sides compares equal as well, so this also demands that a source
    // without warnings stays without.
    EXPECT_EQ(tags.value(warning), both.value(input).value(warning)) << qPrintable(tags.value(warning).toString());
    for (const auto &[tag, value] : c.expected)
        EXPECT_EQ(tags.value(tag).toVariant().toString(), value) << qPrintable(tag);

    // The scans and every segment but the Exif are the source's, byte for byte.
    const Segments before = segmentsOf(original), after = segmentsOf(written);
    // Without a scan offset the comparisons below would run over the wrong range, so the test
    // stops here.
    ASSERT_GT(after.scan, 0);
    // Compares up to the end of the file, so anything behind the scans is covered too.
    EXPECT_TRUE(written.mid(after.scan) == original.mid(before.scan));
    EXPECT_EQ(after.kept.size(), before.kept.size());
    // For the GPS cases only the number of the other segments has to match, not their bytes.
    if (c.properties.count(kCGImagePropertyGPSDictionary) == 0) {
        EXPECT_TRUE(after.kept == before.kept);
    }
    // Holds for sources without Exif too, as the rewrite gives them one.
    EXPECT_FALSE(after.exif.isEmpty());

    // Our own reading sees the change as well, so that a second rewrite keeps it.
    const auto reread = ImageSource::createWithFile(output);
    ASSERT_TRUE(reread);
    if (c.expected.count(QStringLiteral("ExifIFD:DateTimeOriginal"))) {
        const PropertyDictionary properties = reread->copyPropertiesAtIndex(0);
        const PropertyValue *date = find(properties, kCGImagePropertyExifDictionary, kCGImagePropertyExifDateTimeOriginal);
        ASSERT_TRUE(date);
        EXPECT_EQ(date->text(), QStringLiteral("2019:05:04 10:00:00"));
    }
}

INSTANTIATE_TEST_SUITE_P(Files, JpegFastPath, ::testing::ValuesIn(cases()),
                         [](const auto &info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so date-in-place becomes date_in_place.
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

// Every photo of the corpus: the date reaches exiftool with no new warning, the scans stay.
TEST(JpegFastPathCorpus, EveryJpegTakesTheDate)
{
    REQUIRE_CORPUS();
    QTemporaryDir dir;
    const QDir photos(testsupport::corpus(QStringLiteral("photo")));
    QStringList inputs, outputs;
    for (const QString &name : photos.entryList({QStringLiteral("*.jpg"), QStringLiteral("*.JPG")}, QDir::Files, QDir::Name)) {
        const QString input = photos.filePath(name);
        const QString output = dir.filePath(name);
        const Result result = rewriteFile(input, output, {}, kDateChange);
        // A photo that gives no source or no destination is passed over; the minimum count after
        // the loop keeps this from hiding a general failure.
        if (!result.created)
            continue;
        SCOPED_TRACE(qPrintable(name));
        ASSERT_TRUE(result.written);
        const QByteArray original = imagetest::readAll(input), written = imagetest::readAll(output);
        EXPECT_TRUE(written.mid(segmentsOf(written).scan) == original.mid(segmentsOf(original).scan));
        inputs << input;
        outputs << output;
    }
    ASSERT_GT(outputs.size(), 20);
    // One exiftool run for all inputs and outputs saves starting a process per photo. Both lists
    // grow together, so the same index names a photo and its rewrite.
    const auto tags = imagetest::exiftoolNumeric(inputs + outputs);
    const QString warning = QStringLiteral("ExifTool:Warning");
    for (qsizetype i = 0; i < outputs.size(); ++i) {
        SCOPED_TRACE(qPrintable(outputs[i]));
        const QJsonObject out = tags.value(outputs[i]);
        EXPECT_EQ(out.value(QStringLiteral("ExifIFD:DateTimeOriginal")).toString(), QStringLiteral("2019:05:04 10:00:00"));
        EXPECT_FALSE(out.contains(QStringLiteral("ExifTool:Error")));
        // A warning of the source may disappear, but one that remains must be the source's own.
        if (out.contains(warning)) {
            EXPECT_EQ(out.value(warning), tags.value(inputs[i]).value(warning));
        }
    }
}

// The in-memory source and destination give the same bytes as the file API.
TEST(JpegFastPathMemory, DataOfAnInMemorySourceIsTheSame)
{
    REQUIRE_CORPUS();
    QTemporaryDir dir;
    const QString input = testsupport::copyCorpus(QStringLiteral("photo/landscape_1.jpg"), dir.path());
    const Result fromFile = rewriteFile(input, dir.filePath(QStringLiteral("out.jpg")), {}, kDateChange);
    ASSERT_TRUE(fromFile.written);
    const auto source = imagetest::sourceOf(input);
    ASSERT_TRUE(source);
    // The whole output is compared, so the bytes may not depend on whether the scans come from
    // memory or from the file.
    EXPECT_EQ(imagetest::rewrite(*source, kDateChange), fromFile.data);
}

// Two outcomes are accepted: finalize() succeeds with a rewritten Exif, or it fails and the output
// equals the source. In both the scans are kept and the input stays untouched.
TEST(JpegFastPathBadInput, BrokenExifFallsBackOrKeepsTheSource)
{
    REQUIRE_CORPUS();
    QTemporaryDir dir;
    const QByteArray original = brokenIfd0(imagetest::readAll(testsupport::corpus("photo/DSCN0010.jpg")));
    const QString input = dir.filePath(QStringLiteral("broken.jpg"));
    ASSERT_TRUE(imagetest::writeFile(input, original));
    const QString output = dir.filePath(QStringLiteral("out.jpg"));
    const Result result = rewriteFile(input, output, {}, kDateChange);
    ASSERT_TRUE(result.created);
    ASSERT_TRUE(result.written); // a failed finalize still writes the source's picture
    const QByteArray written = imagetest::readAll(output);
    if (!result.finalized) {
        EXPECT_EQ(written, original);
    }
    const Segments before = segmentsOf(original), after = segmentsOf(written);
    ASSERT_GT(after.scan, 0);
    EXPECT_TRUE(written.mid(after.scan) == original.mid(before.scan));
    EXPECT_EQ(imagetest::readAll(input), original);
}

TEST(JpegFastPathBadInput, TruncatedHeadIsNoSource)
{
    REQUIRE_CORPUS();
    QTemporaryDir dir;
    const QByteArray original = imagetest::readAll(testsupport::corpus("photo/DSCN0010.jpg"));
    const QString input = dir.filePath(QStringLiteral("cut.jpg"));
    ASSERT_TRUE(imagetest::writeFile(input, original.left(300))); // inside the Exif segment
    // A cut head gives no source at all instead of one with partial metadata, and a missing file
    // is treated the same way.
    EXPECT_FALSE(ImageSource::createWithFile(input));
    EXPECT_FALSE(ImageSource::createWithFile(dir.filePath(QStringLiteral("missing.jpg"))));
}

// A source changed after it was read cannot lend its scans: nothing is written.
TEST(JpegFastPathBadInput, ChangedSourceFailsTheWrite)
{
    REQUIRE_CORPUS();
    QTemporaryDir dir;
    const QString input = testsupport::copyCorpus(QStringLiteral("photo/DSCN0010.jpg"), dir.path());
    const auto source = ImageSource::createWithFile(input);
    ASSERT_TRUE(source);
    auto destination = ImageDestination::createWithData(source->type(), source->count());
    ASSERT_TRUE(destination);
    destination->addImageFromSource(*source, 0, kDateChange);
    ASSERT_TRUE(destination->finalize());
    // The swap has to come after finalize(), when the new head is ready but the scans are still to
    // be copied. Joining that head to another photo's scans would give a corrupt picture, so the
    // write must notice the change.
    ASSERT_TRUE(imagetest::writeFile(input, imagetest::readAll(testsupport::corpus("photo/Canon_40D.jpg"))));
    const QString output = dir.filePath(QStringLiteral("out.jpg"));
    EXPECT_FALSE(destination->writeToFile(output));
    EXPECT_FALSE(destination->errorString().isEmpty());
    EXPECT_FALSE(QFile::exists(output));
    // The one file is the replaced source. Hidden files are counted too, as a temporary file may
    // have a name with a leading dot.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1); // no temporary file left
}

} // namespace
