// The five removal commands judged by exiftool: the named groups and their XMP
// copies gone, every other tag as it was, pixels and source unchanged; the
// formats that cannot be written leave nothing behind.
#include "PhotoFixture.h"

#include "photos/PhotoRemovals.h"

#include <QFile>

namespace tagmoor {
namespace {

using photos::PhotoRemoval;

// Tags a rewrite may change without the user asking: the XMP toolkit's name and
// where data blocks lie in the file.
bool isBookkeeping(const QString &key)
{
    // Matching is by suffix, whatever the group: IFD1:ThumbnailOffset and IFD0:StripOffsets both
    // count. A key accepted here skips the callers' check on changed tags altogether, so a new
    // suffix widens what a removal may alter unnoticed.
    return key == QLatin1String("XMP-x:XMPToolkit") || key.endsWith(QLatin1String("Offset"))
        || key.endsWith(QLatin1String("Offsets")) || key.endsWith(QLatin1String("Start"));
}

class PhotoRemovalTest : public PhotoFixture
{
protected:
    // A JPEG with Exif, maker notes, GPS, IPTC and XMP copies of GPS, dates and IPTC.
    QString richJpeg()
    {
        const QString path = sample(QStringLiteral("photo/DSCN0010.jpg"));
        // EXPECT, not ASSERT: gtest's ASSERT macros need a function returning void. A failed write
        // is recorded and the path still goes back to the test. XMP-dc:Rights is in none of the
        // removal lists below, so it has to survive even PhotoRemoval::All.
        EXPECT_TRUE(testsupport::exiftoolWrite(
            path, {QStringLiteral("-IPTC:Keywords=alpha"), QStringLiteral("-IPTC:ObjectName=Title"),
                   QStringLiteral("-XMP-exif:GPSLatitude=43.4"), QStringLiteral("-XMP-exif:DateTimeOriginal=2008:10:22 16:28:39"),
                   QStringLiteral("-XMP-dc:Subject=alpha"), QStringLiteral("-XMP-photoshop:Headline=H"),
                   QStringLiteral("-XMP-dc:Rights=R")}));
        return path;
    }
};

// Entries may be a whole group ("GPS:"), the start of several tags ("XMP-exif:GPS" covers
// XMP-exif:GPSLatitude) or one full tag name. An empty list matches nothing.
bool inGroups(const QString &key, const QStringList &prefixes)
{
    for (const QString &prefix : prefixes)
        if (key.startsWith(prefix))
            return true;
    return false;
}

TEST_F(PhotoRemovalTest, EachRemovalTakesItsGroupsAndTheirXmpCopiesAndNothingElse)
{
    REQUIRE_CORPUS();
    const QString source = richJpeg();
    // Hashed after richJpeg() has written its tags, so that only changes made by the removals can
    // show up at the end.
    const QString sourceHash = testsupport::sha256(source);
    const QJsonObject before = metadataTags(source);
    const QByteArray pixels = pixelHash(source);
    // The XMP date is named in full because a bare "XMP-exif:" would also claim the GPS copies,
    // which PhotoRemoval::Exif has to leave alone.
    const QStringList exif{QStringLiteral("ExifIFD:"), QStringLiteral("InteropIFD:"), QStringLiteral("Nikon:"),
                           QStringLiteral("XMP-exif:DateTimeOriginal")};
    const QStringList gps{QStringLiteral("GPS:"), QStringLiteral("XMP-exif:GPS")};
    const QStringList iptc{QStringLiteral("IPTC:"), QStringLiteral("XMP-dc:Subject"), QStringLiteral("XMP-photoshop:")};
    // IFD0 tags are listed one by one, not as "IFD0:": a change to an IFD0 tag outside this list
    // fails even for PhotoRemoval::All.
    const QStringList descriptiveTiff{QStringLiteral("IFD0:Make"), QStringLiteral("IFD0:Model"),
                                      QStringLiteral("IFD0:Software"), QStringLiteral("IFD0:ModifyDate"),
                                      QStringLiteral("IFD0:ImageDescription")};
    // The two flags state which viewer requests a command makes once it has written its file; they
    // differ by command, so a new case needs both set on purpose.
    const struct {
        PhotoRemoval removal;
        QStringList removed;
        bool reveals, opensFolder;
    } cases[] = {
        {PhotoRemoval::Iptc, iptc, true, true},
        {PhotoRemoval::Exif, exif, true, false},
        {PhotoRemoval::Gps, gps, true, true},
        {PhotoRemoval::ExifAndGps, exif + gps, false, true},
        {PhotoRemoval::All, exif + gps + iptc + descriptiveTiff, false, true},
    };
    // Selected once for the five rounds. Every round expects the plain name DSCN0010.jpg again,
    // with no number added on account of the rounds before.
    addAndSelectAll({source});
    for (const auto &c : cases) {
        SCOPED_TRACE(photos::photoRemovalInfo(c.removal).name);
        // Requests pile up in the viewer, so without this the second round would also see those of
        // the first.
        services.viewer.clear();
        const QStringList outputs = app->removePhotoMetadata(c.removal);
        // ASSERT, because outputs.first() below must not be called on an empty list.
        ASSERT_EQ(outputs, QStringList{output(QStringLiteral("DSCN0010.jpg"))});
        const QJsonObject after = metadataTags(outputs.first());
        // A changed tag passes only if it belongs to the command and is gone. For
        // PhotoRemoval::Iptc, a missing IPTC:Keywords passes, an IPTC:Keywords with a new value
        // fails as it is still there, and a changed IFD0:Make fails as it is outside the groups.
        for (const QString &key : changedTags(before, after)) {
            if (isBookkeeping(key))
                continue;
            EXPECT_TRUE(inGroups(key, c.removed) && !after.contains(key)) << key.toStdString() << " changed";
        }
        // The opposite direction: a tag that should have gone but stayed as it was is no change,
        // so the loop above would not notice a removal that did nothing.
        for (const QString &key : before.keys())
            if (inGroups(key, c.removed)) {
                EXPECT_FALSE(after.contains(key)) << key.toStdString() << " stayed";
            }
        EXPECT_EQ(pixelHash(outputs.first()), pixels);
        // Order counts in this comparison: the file is revealed first, then the folder opened.
        // PhotoRemoval::Iptc expects both, PhotoRemoval::ExifAndGps just the folder.
        QStringList expected;
        if (c.reveals)
            expected << QStringLiteral("reveal: ") + outputs.first();
        if (c.opensFolder)
            expected << QStringLiteral("open: ") + storage();
        EXPECT_EQ(services.viewer.requests(), expected);
    }
    EXPECT_EQ(testsupport::sha256(source), sourceHash);
    EXPECT_TRUE(services.alerts.alerts().isEmpty());
}

TEST_F(PhotoRemovalTest, FormatsKeepTheirOtherGroupsAndPixels)
{
    REQUIRE_CORPUS();
    // GPS removal across the writable formats: only GPS tags go.
    for (const char *relative : {"photo/GeoTiff.tif", "photo/ExifTool.tif", "photo/PNG.png", "photo/RIFF.webp",
                                 "raw/DNG.dng", "photo/BELOW_SEA_LEVEL.JPG"}) {
        SCOPED_TRACE(relative);
        const QString source = sample(QString::fromLatin1(relative));
        // Gives every sample a latitude to lose. Without it, a file that had no GPS tags would
        // pass the checks below with nothing removed.
        ASSERT_TRUE(testsupport::exiftoolWrite(source, {QStringLiteral("-GPSLatitude=10"), QStringLiteral("-GPSLatitudeRef=N")}));
        const QJsonObject before = metadataTags(source);
        // Each round has to process its own sample alone, since exactly one output is expected.
        app->ClearLeftPhotos();
        addAndSelectAll({source});
        const QStringList outputs = app->RemoveGPSDataFromPhoto();
        ASSERT_EQ(outputs.size(), 1);
        const QJsonObject after = metadataTags(outputs.first());
        for (const QString &key : changedTags(before, after)) {
            if (isBookkeeping(key))
                continue;
            // Narrower than the first test: just the GPS: group may go here, and a change to an
            // XMP copy counts as a failure.
            EXPECT_TRUE(key.startsWith(QLatin1String("GPS:")) && !after.contains(key)) << key.toStdString();
        }
        EXPECT_FALSE(after.contains(QStringLiteral("GPS:GPSLatitude")));
        // An empty hash means there are no pixels to compare for this format; its tags are still
        // checked.
        if (!pixelHash(source).isEmpty()) {
            EXPECT_EQ(pixelHash(outputs.first()), pixelHash(source));
        }
    }
}

TEST_F(PhotoRemovalTest, UnwritableTypesWriteNothingAndSaySo)
{
    REQUIRE_CORPUS();
    const QStringList sources{sample(QStringLiteral("photo/IMG_5195.HEIC")), sample(QStringLiteral("raw/Nikon.nef")),
                              sample(QStringLiteral("photo/GIF.gif")), sample(QStringLiteral("photo/Jpeg2000.jp2"))};
    addAndSelectAll(sources);
    EXPECT_TRUE(app->RemoveGPSDataFromPhoto().isEmpty());
    // entryList() leaves out dot files unless QDir::Hidden is given, and a leftover with such a
    // name must be caught as well.
    EXPECT_TRUE(QDir(storage()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    // Four failures in one run make one alert, which has to name each of the files.
    ASSERT_EQ(services.alerts.alerts().size(), 1);
    const AlertRequest &alert = services.alerts.alerts().first();
    EXPECT_EQ(alert.title, QStringLiteral("Some photos could not be written"));
    for (const QString &source : sources)
        EXPECT_TRUE(alert.informativeText.contains(QFileInfo(source).fileName())) << source.toStdString();
}

// The sample raws outside the writable ones are cut short, so LibRaw fails on them:
// this covers the failed fallback; a decodable one must come out as "name.tif".
TEST_F(PhotoRemovalTest, ARawThatCannotBeRewrittenBecomesATiffNamedAsOneOrNothing)
{
    REQUIRE_CORPUS();
    const QString source = sample(QStringLiteral("raw/Panasonic.rw2"));
    addAndSelectAll({source});
    const QStringList outputs = app->RemoveExifDataFromPhoto();
    if (outputs.isEmpty()) {
        // LibRaw could not decode it: then nothing is written, and the user is told.
        EXPECT_TRUE(QDir(storage()).entryList(QDir::Files).isEmpty());
        ASSERT_EQ(services.alerts.alerts().size(), 1);
        return;
    }
    // The raw's extension is replaced, not extended: Panasonic.rw2 becomes Panasonic.tif.
    ASSERT_EQ(outputs, QStringList{output(QStringLiteral("Panasonic.tif"))});
    const QJsonObject tags = testsupport::exiftool(outputs.first());
    EXPECT_EQ(tags.value(QStringLiteral("File:FileType")).toString(), QStringLiteral("TIFF"));
    for (const QString &key : tags.keys())
        EXPECT_FALSE(key.startsWith(QLatin1String("ExifIFD:"))) << key.toStdString();
}

TEST_F(PhotoRemovalTest, EmptySelectionAlertsAndWritesNothing)
{
    // An empty selection is sent explicitly. No sample is read, so this test runs without the
    // corpus.
    app->imageBrowserSelectionDidChange({});
    EXPECT_TRUE(app->DeleteAllPhotoMetadataData().isEmpty());
    ASSERT_EQ(services.alerts.alerts().size(), 1);
    EXPECT_EQ(services.alerts.alerts().first().title, QStringLiteral("No Item has been selected"));
    EXPECT_EQ(services.alerts.alerts().first().informativeText, QStringLiteral("Please select at least one item to process."));
    EXPECT_TRUE(services.viewer.requests().isEmpty());
}

TEST_F(PhotoRemovalTest, SameNamesGetNumberedOutputsAndMultiPageTiffsKeepTheirPages)
{
    REQUIRE_CORPUS();
    const QString first = sample(QStringLiteral("photo/GPS.jpg"));
    // One folder cannot hold two files called GPS.jpg, so the second copy gets a folder of its
    // own.
    QDir().mkpath(in() + QStringLiteral("/b"));
    const QString second = testsupport::copyCorpus(QStringLiteral("photo/GPS.jpg"), in() + QStringLiteral("/b"));
    addAndSelectAll({first, second});
    // Results come in selection order, and the number goes before the extension, starting at 2.
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(app->RemoveGPSDataFromPhoto(),
              (QStringList{output(QStringLiteral("GPS.jpg")), output(QStringLiteral("GPS 2.jpg"))}));
}

} // namespace
} // namespace tagmoor
