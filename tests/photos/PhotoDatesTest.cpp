// The photo date window: filled from the selection, both texts checked, EXIF and
// TIFF dates with their XMP copies written, other dates left, file dates set.
#include "PhotoFixture.h"

#include "photos/PhotoDates.h"
#include "photos/PhotoRewrite.h"
#include "writers/OutputPathPlanner.h"

#include <QFileInfo>

namespace tagmoor {
namespace {

// Tests changing photo dates both through the date window and through the edits beneath it. The
// window tests select photos, open the window with ChangeDateExifFromPhoto(), which fills its
// texts from the selection, then overwrite those texts and save. The later tests skip the window
// and pass a date edit to rewritePhoto() with an output planner. Either way the outputs are read
// back with exiftool and, where it matters, by their file times.
class PhotoDatesTest : public PhotoFixture
{
protected:
    photos::PhotoDateWindowState &window() { return app->photoPane().dateWindow; }
};

TEST_F(PhotoDatesTest, SaveWritesColonDatesTheirXmpCopiesAndFileDates)
{
    REQUIRE_CORPUS();
    const QString photo = sample(QStringLiteral("photo/DSCN0010.jpg"));
    // Gives the sample XMP copies, one with a zone and one without, plus an offset and a GPS date
    // that must survive the save.
    ASSERT_TRUE(testsupport::exiftoolWrite(photo, {QStringLiteral("-XMP-exif:DateTimeOriginal=2008:10:22 16:28:39+02:00"),
                                                   QStringLiteral("-XMP-xmp:CreateDate=2008:10:22 16:28:39"),
                                                   QStringLiteral("-ExifIFD:OffsetTimeOriginal=+02:00"),
                                                   QStringLiteral("-GPS:GPSDateStamp=2008:10:23")}));
    // Read after the tags above were added, otherwise they would all count as changes made by the
    // save.
    const QJsonObject before = metadataTags(photo);
    addAndSelectAll({photo});
    app->ChangeDateExifFromPhoto();
    EXPECT_TRUE(window().visible);
    EXPECT_EQ(window().orignalDatelab, QStringLiteral("2008:10:22 16:28:39"));
    // The two texts differ by five seconds so that every written tag shows which of them it came
    // from.
    window().orignalDatelab = QStringLiteral("2019-05-04 10:00:00");
    window().diginalDatelab = QStringLiteral("2019-05-04 10:00:05");
    const QStringList outputs = app->ClickDateChangedSaveAction();
    ASSERT_EQ(outputs.size(), 1);
    const QJsonObject after = metadataTags(outputs.first());
    EXPECT_EQ(after.value(QStringLiteral("ExifIFD:DateTimeOriginal")).toString(), QStringLiteral("2019:05:04 10:00:00"));
    EXPECT_EQ(after.value(QStringLiteral("ExifIFD:CreateDate")).toString(), QStringLiteral("2019:05:04 10:00:05"));
    // The TIFF date follows the original date, not the digitized one: it ends in 00, not 05.
    EXPECT_EQ(after.value(QStringLiteral("IFD0:ModifyDate")).toString(), QStringLiteral("2019:05:04 10:00:00"));
    // Only the date and time are replaced. A copy that had +02:00 keeps it, and the one below that
    // had no zone gains none.
    EXPECT_EQ(after.value(QStringLiteral("XMP-exif:DateTimeOriginal")).toString(), QStringLiteral("2019:05:04 10:00:00+02:00"));
    EXPECT_EQ(after.value(QStringLiteral("XMP-xmp:CreateDate")).toString(), QStringLiteral("2019:05:04 10:00:05"));
    // The toolkit name and the thumbnail's position may change whenever the file is rewritten, so
    // they are taken out before the exact comparison.
    QStringList changed = changedTags(before, after);
    changed.removeAll(QStringLiteral("XMP-x:XMPToolkit"));
    changed.removeAll(QStringLiteral("IFD1:ThumbnailOffset"));
    // The offset and the GPS date stamp set earlier are absent from this list, which is the proof
    // that they were left alone.
    EXPECT_EQ(changed, (QStringList{QStringLiteral("ExifIFD:CreateDate"), QStringLiteral("ExifIFD:DateTimeOriginal"),
                                    QStringLiteral("IFD0:ModifyDate"), QStringLiteral("XMP-exif:DateTimeOriginal"),
                                    QStringLiteral("XMP-xmp:CreateDate")}));
    // Local time (the tests run in Europe/Berlin).
    EXPECT_EQ(QFileInfo(outputs.first()).lastModified(), QDateTime(QDate(2019, 5, 4), QTime(10, 0, 0)));
    EXPECT_EQ(services.viewer.requests(), QStringList{QStringLiteral("reveal: ") + outputs.first()});
}

TEST_F(PhotoDatesTest, BothTextsAreCheckedAndTheCreatedDateSaveOnlyNeedsTheOriginal)
{
    REQUIRE_CORPUS();
    const QString photo = sample(QStringLiteral("photo/GPS.jpg"));
    addAndSelectAll({photo});
    app->ChangeDateExifFromPhoto();
    // One good and one bad text in each row, with the places swapped, so a check of only one of
    // them would let a row through.
    const struct {
        const char *original, *digitized;
    } bad[] = {{"2019:05:04 10:00:00", "2019/05/04"}, {"May 4 2019", "2019:05:04 10:00:00"}};
    for (const auto &c : bad) {
        window().orignalDatelab = QLatin1String(c.original);
        window().diginalDatelab = QLatin1String(c.digitized);
        EXPECT_TRUE(app->ClickDateChangedSaveAction().isEmpty());
        EXPECT_EQ(services.alerts.alerts().last().title, QStringLiteral("Invalid date format"));
        EXPECT_EQ(services.alerts.alerts().last().informativeText,
                  QStringLiteral("Input the valid date format: YYYY:MM:DD HH:MM:SS or YYYY-MM-DD HH:MM:SS"));
    }
    // A single bad text stops the whole save; the good one is not written on its own.
    EXPECT_TRUE(QDir(storage()).entryList(QDir::Files).isEmpty());
    window().orignalDatelab = QStringLiteral("2019:05:04 10:00:00");
    // Deliberately still bad: the save below must not look at the digitized text.
    window().diginalDatelab = QStringLiteral("2019/05/04");
    const QStringList copies = app->ClickCreatedDateChangedSaveAction();
    ASSERT_EQ(copies.size(), 1);
    // Equal hashes mean that this save makes a plain copy and changes only the file's date, never
    // its tags.
    EXPECT_EQ(testsupport::sha256(copies.first()), testsupport::sha256(photo));
    EXPECT_EQ(QFileInfo(copies.first()).lastModified(), QDateTime(QDate(2019, 5, 4), QTime(10, 0, 0)));
}

TEST_F(PhotoDatesTest, WindowFollowsTheSelectionAndEachPhotoKeepsItsOwnDigitizedDate)
{
    REQUIRE_CORPUS();
    const QString nikon = sample(QStringLiteral("photo/DSCN0010.jpg"));
    const QString canon = sample(QStringLiteral("photo/Canon_40D.jpg"));
    addAndSelectAll({nikon, canon});
    // Narrows the selection to row 1, the Canon photo, so the date shown next can only be that
    // photo's.
    app->imageBrowserSelectionDidChange({1});
    app->ChangeDateExifFromPhoto();
    EXPECT_EQ(window().orignalDatelab, QStringLiteral("2008:05:30 15:56:01"));
    EXPECT_TRUE(window().visible);
    app->ClickDateChangedCancelAction();
    EXPECT_FALSE(window().visible);

    app->imageBrowserSelectionDidChange({0, 1});
    app->ChangeDateExifFromPhoto();
    // With more than one photo selected a separate window opens, the one for several photos.
    EXPECT_TRUE(window().multiVisible);
    // 19 is the length of a full date and time such as 2008:05:30 15:56:01.
    EXPECT_EQ(window().mutSetDatePlaceholder.size(), 19);
    app->ClickDateChangedCancelAction();
    EXPECT_FALSE(window().multiVisible);

    // The headless edit with only an original date: digitized dates stay each photo's own.
    QStringList sources{nikon, canon};
    // One planner serves both photos, and it is given all the sources along with the storage
    // folder.
    writers::OutputPathPlanner planner(storage(), sources);
    for (const QString &source : sources) {
        // Each photo's own digitized date is read first, since the two photos have different ones
        // to keep.
        const QString before = testsupport::exiftool(source).value(QStringLiteral("ExifIFD:CreateDate")).toString();
        // The empty second date means leave it as it is, not clear it.
        const photos::RewriteResult result = photos::rewritePhoto(
            source, QFileInfo(source).fileName(), photos::setPhotoDatesEdit({QStringLiteral("2020:01:02 03:04:05"), {}}),
            planner);
        ASSERT_TRUE(result.written());
        const QJsonObject tags = testsupport::exiftool(result.output);
        EXPECT_EQ(tags.value(QStringLiteral("ExifIFD:DateTimeOriginal")).toString(), QStringLiteral("2020:01:02 03:04:05"));
        EXPECT_EQ(tags.value(QStringLiteral("ExifIFD:CreateDate")).toString(), before);
    }
}

TEST_F(PhotoDatesTest, ShiftMovesEachDateItHas)
{
    REQUIRE_CORPUS();
    const QString photo = sample(QStringLiteral("photo/Canon_40D.jpg"));
    writers::OutputPathPlanner planner(storage(), {photo});
    const photos::RewriteResult result =
        photos::rewritePhoto(photo, QStringLiteral("Canon_40D.jpg"), photos::shiftPhotoDatesEdit(3600), planner);
    ASSERT_TRUE(result.written());
    const QJsonObject tags = testsupport::exiftool(result.output);
    // 3600 seconds is one hour, so 15:56:01 becomes 16:56:01.
    EXPECT_EQ(tags.value(QStringLiteral("ExifIFD:DateTimeOriginal")).toString(), QStringLiteral("2008:05:30 16:56:01"));
    // Moved from its own value, 10:38:11 on another day, and not set to the shifted original date.
    EXPECT_EQ(tags.value(QStringLiteral("IFD0:ModifyDate")).toString(), QStringLiteral("2008:07:31 11:38:11"));
}

} // namespace
} // namespace tagmoor
