// The edit panel's apply: only edited, non-empty fields are written (TIFF, Exif,
// IPTC, GPS), dates checked and in colon form, a position only with both
// coordinates, sources untouched; judged by exiftool.
#include "PhotoFixture.h"

#include <QFileInfo>

namespace tagmoor {
namespace {

using photos::PhotoField;

// Drives the edit panel through the controller and judges the written files from outside it. Each
// test copies sample photos, selects them with open(), which loads the first photo's texts into
// the fields, then changes texts through field() and calls ClickApplyChangeAction(). The returned
// paths are read back with exiftool and compared with tags taken from the source, so an unexpected
// extra change fails as surely as a missing one. Refused edits return no paths, and expectAlert()
// then checks the latest alert. The selection has to come before any field is set, because
// selecting fills the fields.
class PhotoApplyTest : public PhotoFixture
{
protected:
    // Adds and selects the photos and opens the edit panel on the first.
    void open(const QStringList &paths)
    {
        // Selecting first matters: the panel edits the texts that the selection has just loaded.
        addAndSelectAll(paths);
        app->StartEditViewAction();
    }
    // Hands out a reference into the pane, so assigning to it stands in for typing into the panel.
    QString &field(PhotoField f) { return app->photoPane().fields[f]; }
    void expectAlert(const char *title)
    {
        // The assertion ends only this helper, not the calling test, but it does keep last() from
        // running on an empty list.
        ASSERT_FALSE(services.alerts.alerts().isEmpty());
        // Alerts pile up over a test, so the newest one belongs to the step just taken.
        EXPECT_EQ(services.alerts.alerts().last().title, QLatin1String(title));
    }
    static QStringList without(QStringList changed, const QStringList &incidental)
    {
        // A key that is not in the list is no error, so incidental tags may change but do not have
        // to.
        for (const QString &key : incidental)
            changed.removeAll(key);
        return changed;
    }
};

TEST_F(PhotoApplyTest, EditedFieldsAloneAreWrittenAndEmptyOnesLeaveTheirValues)
{
    REQUIRE_CORPUS();
    const QString photo = sample(QStringLiteral("photo/Canon_40D.jpg"));
    const QString sourceHash = testsupport::sha256(photo);
    const QJsonObject before = metadataTags(photo);
    open({photo});
    // The sample must have a model to begin with, or clearing the field below would not be an edit
    // at all.
    ASSERT_FALSE(field(PhotoField::CameraModel).isEmpty());
    field(PhotoField::Title) = QStringLiteral("Harbour");
    field(PhotoField::CameraMake) = QStringLiteral("Acme");
    // Typed with dashes on purpose: the written tags are expected with colons, 2019:05:04, in both
    // the original and the digitized date.
    field(PhotoField::CameraDate) = QStringLiteral("2019-05-04 10:00:00");
    field(PhotoField::Comments) = QStringLiteral("at dawn");
    field(PhotoField::Artist).clear();      // empty: the photo keeps its artist
    field(PhotoField::CameraModel).clear(); // likewise its model
    const QStringList outputs = app->ClickApplyChangeAction();
    ASSERT_EQ(outputs, QStringList{output(QStringLiteral("Canon_40D.jpg"))});
    const QJsonObject after = metadataTags(outputs.first());
    EXPECT_EQ(after.value(QStringLiteral("IPTC:ObjectName")).toString(), QStringLiteral("Harbour"));
    EXPECT_EQ(after.value(QStringLiteral("IFD0:Make")).toString(), QStringLiteral("Acme"));
    EXPECT_EQ(after.value(QStringLiteral("ExifIFD:DateTimeOriginal")).toString(), QStringLiteral("2019:05:04 10:00:00"));
    EXPECT_EQ(after.value(QStringLiteral("ExifIFD:CreateDate")).toString(), QStringLiteral("2019:05:04 10:00:00"));
    EXPECT_EQ(after.value(QStringLiteral("ExifIFD:UserComment")).toString(), QStringLiteral("at dawn"));
    // Make goes to the TIFF make only; the model and artist stay.
    EXPECT_FALSE(after.contains(QStringLiteral("ExifIFD:LensMake")));
    // Compared with the source's value rather than a literal, so this holds for whatever model the
    // sample carries.
    EXPECT_EQ(after.value(QStringLiteral("IFD0:Model")), before.value(QStringLiteral("IFD0:Model")));
    // The list must match exactly, and changedTags() sorts its keys, so a newly expected tag has
    // to be put in at its alphabetical place.
    EXPECT_EQ(without(changedTags(before, after), {QStringLiteral("IFD1:ThumbnailOffset"), QStringLiteral("IPTC:CodedCharacterSet")}),
              (QStringList{QStringLiteral("ExifIFD:CreateDate"), QStringLiteral("ExifIFD:DateTimeOriginal"),
                           QStringLiteral("ExifIFD:UserComment"), QStringLiteral("IFD0:Make"),
                           QStringLiteral("IPTC:ObjectName")}));
    // The edited camera date also becomes the file's modification time, read as local time.
    EXPECT_EQ(QFileInfo(outputs.first()).lastModified(), QDateTime(QDate(2019, 5, 4), QTime(10, 0, 0)));
    EXPECT_EQ(testsupport::sha256(photo), sourceHash);
    // The file's bytes differ because its tags do, so only the decoded pixels can show that the
    // picture itself stayed the same.
    EXPECT_EQ(pixelHash(outputs.first()), pixelHash(photo));
    // Comparing the whole list also proves that the apply asked the viewer for nothing else and
    // revealed the output once.
    EXPECT_EQ(services.viewer.requests(), QStringList{QStringLiteral("reveal: ") + outputs.first()});
}

TEST_F(PhotoApplyTest, UnchangedTextsWriteNothingButMarkedFieldsDoForEveryPhoto)
{
    REQUIRE_CORPUS();
    const QString first = sample(QStringLiteral("photo/DSCN0010.jpg"));
    const QString second = sample(QStringLiteral("photo/Canon_40D.jpg"));
    const QJsonObject before = metadataTags(second);
    open({first, second});
    // The panel shows the first photo; its own texts count as unchanged.
    const QString make = field(PhotoField::CameraMake);
    // The case rests on this make differing from the second photo's, otherwise writing it to both
    // would go unnoticed.
    ASSERT_EQ(make, QStringLiteral("NIKON"));
    QStringList outputs = app->ClickApplyChangeAction();
    ASSERT_EQ(outputs.size(), 2);
    // Had the panel's unedited NIKON been written to both photos, IFD0:Make would turn up in this
    // list for the Canon photo.
    EXPECT_EQ(without(changedTags(before, metadataTags(outputs[1])), {QStringLiteral("IFD1:ThumbnailOffset")}),
              QStringList());
    // The source's file dates carry over when the camera date is not edited.
    EXPECT_EQ(QFileInfo(outputs[1]).lastModified(), QFileInfo(second).lastModified());
    // Marked (as the command line does), the same text is written to both.
    outputs = app->ClickApplyChangeAction({PhotoField::CameraMake});
    ASSERT_EQ(outputs.size(), 2);
    // The second apply goes to the same folder and still gets the plain name, not a numbered one.
    EXPECT_EQ(outputs[1], output(QStringLiteral("Canon_40D.jpg")));
    const QJsonObject after = metadataTags(outputs[1]);
    EXPECT_EQ(after.value(QStringLiteral("IFD0:Make")).toString(), QStringLiteral("NIKON"));
    EXPECT_EQ(without(changedTags(before, after), {QStringLiteral("IFD1:ThumbnailOffset")}),
              QStringList{QStringLiteral("IFD0:Make")});
}

TEST_F(PhotoApplyTest, GpsNeedsBothCoordinatesAndRewritesOnlyEditedReferences)
{
    REQUIRE_CORPUS();
    // No position: one coordinate alone is refused, never paired with 0.
    const QString bare = sample(QStringLiteral("photo/Canon_40D.jpg"));
    open({bare});
    // Makes sure the refusal below comes from a missing longitude, not from one the photo already
    // had.
    ASSERT_TRUE(field(PhotoField::Longitude).isEmpty());
    field(PhotoField::Latitude) = QStringLiteral("-33.9");
    EXPECT_TRUE(app->ClickApplyChangeAction().isEmpty());
    expectAlert("Invalid GPS value");
    // The refusal comes before any output is created, so the storage folder is still empty.
    EXPECT_TRUE(QDir(storage()).entryList(QDir::Files).isEmpty());
    // The latitude typed before the refusal is still in its field, so adding the longitude
    // completes the pair.
    field(PhotoField::Longitude) = QStringLiteral("-151.2");
    const QStringList outputs = app->ClickApplyChangeAction();
    ASSERT_EQ(outputs.size(), 1);
    // With -n exiftool prints plain numbers instead of degree texts, which the comparisons below
    // need.
    QJsonObject tags = testsupport::exiftool(outputs.first(), {QStringLiteral("-n")});
    // The sign moves into the reference tag: -33.9 is stored as 33.9 with S, and -151.2 as 151.2
    // with W.
    EXPECT_NEAR(tags.value(QStringLiteral("GPS:GPSLatitude")).toDouble(), 33.9, 1e-5);
    EXPECT_EQ(tags.value(QStringLiteral("GPS:GPSLatitudeRef")).toString(), QStringLiteral("S"));
    EXPECT_NEAR(tags.value(QStringLiteral("GPS:GPSLongitude")).toDouble(), 151.2, 1e-5);
    EXPECT_EQ(tags.value(QStringLiteral("GPS:GPSLongitudeRef")).toString(), QStringLiteral("W"));
    EXPECT_FALSE(tags.contains(QStringLiteral("GPS:GPSAltitude")));

    // A photo with a position: editing the altitude and date leaves the rest of the group.
    app->ClearLeftPhotos();
    const QString located = sample(QStringLiteral("photo/DSCN0010.jpg"));
    const QJsonObject before = metadataTags(located);
    // The list was cleared first because open() selects every entry; the earlier photo would
    // otherwise be written again and give two outputs.
    open({located});
    field(PhotoField::GpsAltitude) = QStringLiteral("-12.5");
    field(PhotoField::GpsDate) = QStringLiteral("2020-01-02");
    const QStringList again = app->ClickApplyChangeAction();
    ASSERT_EQ(again.size(), 1);
    const QJsonObject after = metadataTags(again.first());
    tags = testsupport::exiftool(again.first(), {QStringLiteral("-n")});
    EXPECT_NEAR(tags.value(QStringLiteral("GPS:GPSAltitude")).toDouble(), 12.5, 1e-5);
    // Reference 1 means below sea level, so -12.5 is stored as 12.5 with 1.
    EXPECT_EQ(tags.value(QStringLiteral("GPS:GPSAltitudeRef")).toInt(), 1);
    EXPECT_EQ(after.value(QStringLiteral("GPS:GPSDateStamp")).toString(), QStringLiteral("2020:01:02"));
    // The writer gives a GPS group it writes the version tag this photo lacks.
    EXPECT_EQ(without(changedTags(before, after), {QStringLiteral("IFD1:ThumbnailOffset"), QStringLiteral("GPS:GPSVersionID")}),
              (QStringList{QStringLiteral("GPS:GPSAltitude"), QStringLiteral("GPS:GPSAltitudeRef"),
                           QStringLiteral("GPS:GPSDateStamp")}));
    EXPECT_EQ(after.value(QStringLiteral("GPS:GPSLatitudeRef")), before.value(QStringLiteral("GPS:GPSLatitudeRef")));
}

TEST_F(PhotoApplyTest, BadTextsAlertAndWriteNothing)
{
    REQUIRE_CORPUS();
    const QString photo = sample(QStringLiteral("photo/GPS.jpg"));
    // Each row breaks one rule. 2019-13-40 has the right shape but no such month or day, which
    // shows that values are checked as well as the form; 91 lies just past the latitude limit of
    // 90.
    const struct {
        PhotoField field;
        const char *text, *title;
    } cases[] = {
        {PhotoField::CameraDate, "2019/05/04 10:00", "Invalid date format"},
        {PhotoField::CameraDate, "2019-13-40 10:00:00", "Invalid date format"},
        {PhotoField::GpsDate, "02.01.2020", "Invalid date format"},
        {PhotoField::GpsTime, "25:00", "Invalid time format"},
        {PhotoField::Latitude, "91", "Invalid GPS value"},
        {PhotoField::GpsAltitude, "high", "Invalid GPS value"},
    };
    // Clearing each time keeps the list at one photo, since adding the same path again would keep
    // both entries, and reselecting reloads good texts over the last bad one.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        app->ClearLeftPhotos();
        open({photo});
        field(c.field) = QLatin1String(c.text);
        EXPECT_TRUE(app->ClickApplyChangeAction().isEmpty());
        expectAlert(c.title);
    }
    // The first alert comes from the first row, a camera date, so it carries the help text for
    // date and time together.
    EXPECT_EQ(services.alerts.alerts().first().informativeText,
              QStringLiteral("Input the valid date format: YYYY:MM:DD HH:MM:SS or YYYY-MM-DD HH:MM:SS"));
    EXPECT_TRUE(QDir(storage()).entryList(QDir::Files).isEmpty());
}

TEST_F(PhotoApplyTest, UnwritableTypesWriteNothingAndSaySo)
{
    REQUIRE_CORPUS();
    const QString heic = sample(QStringLiteral("photo/IMG_5195.HEIC"));
    const QString jpeg = sample(QStringLiteral("photo/GPS.jpg"));
    // The unwritable photo goes first, so the test also shows that its failure does not stop the
    // ones after it.
    open({heic, jpeg});
    field(PhotoField::Title) = QStringLiteral("Either");
    const QStringList outputs = app->ClickApplyChangeAction();
    // Only photos that were really written are returned; the failed one appears in photoFailures()
    // instead, led by its file name.
    EXPECT_EQ(outputs, QStringList{output(QStringLiteral("GPS.jpg"))});
    ASSERT_EQ(app->photoFailures().size(), 1);
    EXPECT_TRUE(app->photoFailures().first().startsWith(QStringLiteral("IMG_5195.HEIC: ")));
    expectAlert("Some photos could not be written");
    EXPECT_FALSE(QFile::exists(output(QStringLiteral("IMG_5195.HEIC"))));
}

} // namespace
} // namespace tagmoor
