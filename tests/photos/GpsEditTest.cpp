// GPS editing: the dialog filled from a photo, the checks of the five texts,
// and the save that replaces the whole GPS group, judged by exiftool.
#include "PhotoFixture.h"

#include "photos/GpsEdit.h"
#include "support/TestSupport.h"

#include <QJsonArray>
#include <QFileInfo>
#include <QTimeZone>

namespace tagmoor {
namespace {

class GpsEditTest : public PhotoFixture
{
protected:
    // A reference into the controller's state, so assigning to it is the test's way of typing into
    // the dialog.
    photos::GpsFields &dialogFields() { return app->photoPane().gpsDialog.fields; }
    void type(const char *date, const char *time, const char *altitude, const char *latitude, const char *longitude)
    {
        // The fields are filled by position, and longitude comes before latitude there, the
        // reverse of this function's parameters. Swapping the last two would still compile and
        // exchange the coordinates.
        dialogFields() = {QString::fromUtf8(date), QString::fromUtf8(time), QString::fromUtf8(altitude),
                          QString::fromUtf8(longitude), QString::fromUtf8(latitude)};
    }
};

TEST_F(GpsEditTest, SaveWritesTheWholeGroupToEverySelectedPhotoAndDatesFilesInUtc)
{
    REQUIRE_CORPUS();
    // DSCN0010 has GPS keys the dialog does not write (satellites, map datum, direction ref).
    const QStringList sources{sample(QStringLiteral("photo/DSCN0010.jpg")), sample(QStringLiteral("photo/Canon_40D.jpg")),
                              sample(QStringLiteral("photo/ExifTool.tif"))};
    // Puts a second latitude in XMP, so the test can see that the save removes it and leaves no
    // position that contradicts the GPS group.
    ASSERT_TRUE(testsupport::exiftoolWrite(sources[0], {QStringLiteral("-XMP-exif:GPSLatitude=43.4")}));
    QList<QJsonObject> before;
    QStringList hashes;
    for (const QString &source : sources) {
        // Tags and hashes are taken after the XMP write, so they describe the sources as the
        // controller gets them.
        before << metadataTags(source);
        hashes << testsupport::sha256(source);
    }
    addAndSelectAll(sources);
    app->AddGPSExifDataPhoto();
    ASSERT_TRUE(app->photoPane().gpsDialog.modal);
    // The date is typed with dashes and expected with colons in the file. The signs do not reach
    // the numbers either: -33.8688 is stored as 33.8688 with reference S, and -12 metres as 12
    // with altitude reference 1, below sea level.
    type("2016-05-04", "10:20:30", "-12", "-33.8688", "151.2093");
    const QStringList outputs = app->ClickSaveChangeGPSAction();
    ASSERT_EQ(outputs.size(), 3);
    EXPECT_FALSE(app->photoPane().gpsDialog.visible);

    // With -n, references come as stored and coordinates as decimal degrees, instead of exiftool's
    // readable texts.
    const auto numeric = [](const QString &path) { return testsupport::exiftool(path, {QStringLiteral("-n")}); };
    const QDateTime moment(QDate(2016, 5, 4), QTime(10, 20, 30), QTimeZone::utc());
    for (qsizetype i = 0; i < outputs.size(); ++i) {
        SCOPED_TRACE(outputs[i].toStdString());
        const QJsonObject tags = numeric(outputs[i]);
        EXPECT_NEAR(tags.value(QStringLiteral("GPS:GPSLatitude")).toDouble(), 33.8688, 1e-5);
        EXPECT_EQ(tags.value(QStringLiteral("GPS:GPSLatitudeRef")).toString(), QStringLiteral("S"));
        EXPECT_NEAR(tags.value(QStringLiteral("GPS:GPSLongitude")).toDouble(), 151.2093, 1e-5);
        EXPECT_EQ(tags.value(QStringLiteral("GPS:GPSLongitudeRef")).toString(), QStringLiteral("E"));
        EXPECT_EQ(tags.value(QStringLiteral("GPS:GPSAltitude")).toDouble(), 12);
        EXPECT_EQ(tags.value(QStringLiteral("GPS:GPSAltitudeRef")).toInt(), 1);
        EXPECT_EQ(tags.value(QStringLiteral("GPS:GPSDateStamp")).toString(), QStringLiteral("2016:05:04"));
        EXPECT_EQ(tags.value(QStringLiteral("GPS:GPSTimeStamp")).toString(), QStringLiteral("10:20:30"));
        EXPECT_EQ(tags.value(QStringLiteral("GPS:GPSVersionID")).toString(), QStringLiteral("2 2 0 0"));
        EXPECT_EQ(tags.value(QStringLiteral("GPS:GPSSpeedRef")).toString(), QStringLiteral("K"));
        EXPECT_EQ(tags.value(QStringLiteral("GPS:GPSTrackRef")).toString(), QStringLiteral("T"));
        // The first three stood in the GPS group of the first photo and are not among the dialog's
        // fields. Their absence shows that the group is rebuilt, not merged into.
        for (const char *gone : {"GPS:GPSSatellites", "GPS:GPSMapDatum", "GPS:GPSImgDirectionRef", "XMP-exif:GPSLatitude"})
            EXPECT_FALSE(tags.contains(QLatin1String(gone))) << gone;
        // Only GPS tags changed.
        for (const QString &key : changedTags(before[i], metadataTags(outputs[i])))
            EXPECT_TRUE(key.startsWith(QLatin1String("GPS:")) || key.startsWith(QLatin1String("XMP-"))
                        || key.endsWith(QLatin1String("Offset")) || key.endsWith(QLatin1String("Offsets")))
                << key.toStdString();
        // The typed date and time are taken as UTC, so the comparison holds in whatever time zone
        // the test runs. The stamped photos in the date stamp test get local time instead.
        EXPECT_EQ(QFileInfo(outputs[i]).lastModified().toUTC(), moment);
        EXPECT_EQ(testsupport::sha256(sources[i]), hashes[i]);
    }
    EXPECT_EQ(services.viewer.requests().size(), 4); // three reveals, the folder
    EXPECT_EQ(services.viewer.requests().last(), QStringLiteral("open: ") + storage());
}

TEST_F(GpsEditTest, BadTextsAlertAndWriteNothing)
{
    REQUIRE_CORPUS();
    addAndSelectAll({sample(QStringLiteral("photo/GPS.jpg"))});
    const struct {
        const char *date, *time, *altitude, *latitude, *longitude;
        const char *text;
    } cases[] = {
        {"2016:05:04", "10:20:30", "0", "", "1", "Each value cannot be empty."},
        {"2016:05:04", "10:20:30", "0", "abc", "1", "The latitude must be a number from -90 to 90."},
        {"2016:05:04", "10:20:30", "0", "91", "1", "The latitude must be a number from -90 to 90."},
        {"2016:05:04", "10:20:30", "0", "12", "-180.5", "The longitude must be a number from -180 to 180."},
        {"2016:05:04", "10:20:30", "12m", "12", "1", "The altitude must be a number of metres."},
        {"4 May 2016", "10:20:30", "0", "12", "1", "The date stamp must be a date as YYYY:MM:DD."},
        {"2016:02:30", "10:20:30", "0", "12", "1", "The date stamp must be a date as YYYY:MM:DD."},
        {"2016:05:04", "25:00:00", "0", "12", "1", "The time stamp must be a time as HH:MM:SS."},
    };
    for (const auto &c : cases) {
        // Opening comes before typing, because it clears the date and would wipe texts entered
        // earlier. It also starts each round from an open dialog, whatever the refused save before
        // left behind.
        app->AddGPSExifDataPhoto();
        type(c.date, c.time, c.altitude, c.latitude, c.longitude);
        EXPECT_TRUE(app->ClickSaveChangeGPSAction().isEmpty()) << c.text;
        // Stops the test before last() is called on an empty list. Alerts pile up over the rounds,
        // so the newest one belongs to this case.
        ASSERT_FALSE(services.alerts.alerts().isEmpty());
        EXPECT_EQ(services.alerts.alerts().last().title, QStringLiteral("Vaule Error"));
        EXPECT_EQ(services.alerts.alerts().last().informativeText, QLatin1String(c.text));
        // The dialog stays up for a correction, no longer modal.
        EXPECT_TRUE(app->photoPane().gpsDialog.visible);
        EXPECT_FALSE(app->photoPane().gpsDialog.modal);
    }
    // Looked at once after all the cases: a file left by any of them, hidden or not, would still
    // be here.
    EXPECT_TRUE(QDir(storage()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(GpsEditTest, EditFillsSignedValuesAndBelowSeaLevelStaysBelow)
{
    REQUIRE_CORPUS();
    const QString below = sample(QStringLiteral("photo/BELOW_SEA_LEVEL.JPG"));
    addAndSelectAll({below});
    app->EditeGPSExifDataPhoto();
    // A reference, not a copy, to the same fields that are changed through dialogFields() further
    // down.
    const photos::GpsFields &fields = dialogFields();
    // The file keeps height and reference apart; the dialog joins them into one signed number. The
    // save must split them again, which the last two checks prove: reference 1 and a positive
    // 1.6269264. Losing the sign on the way would lift the photo above sea level.
    EXPECT_EQ(fields.altitude, QStringLiteral("-1.6269264"));
    EXPECT_EQ(fields.latitude, QStringLiteral("52.2602361"));
    EXPECT_EQ(fields.dateStamp, QStringLiteral("2022:06:29"));
    const photos::MapState &map = app->photoPane().gpsDialog.map;
    EXPECT_NEAR(map.latitude, 52.2602361, 1e-6);
    // The photo has no GPS time stamp: the save asks for one.
    dialogFields().timeStamp = QStringLiteral("20:44:11");
    const QStringList outputs = app->ClickSaveChangeGPSAction();
    ASSERT_EQ(outputs.size(), 1);
    const QJsonObject tags = testsupport::exiftool(outputs.first(), {QStringLiteral("-n")});
    EXPECT_EQ(tags.value(QStringLiteral("GPS:GPSAltitudeRef")).toInt(), 1);
    EXPECT_NEAR(tags.value(QStringLiteral("GPS:GPSAltitude")).toDouble(), 1.6269264, 1e-4);
}

TEST_F(GpsEditTest, AlertsWithoutSelectionOrGps)
{
    REQUIRE_CORPUS();
    // Nothing is selected yet, so both actions stop with the same alert. The next two run with a
    // selected picture that has no GPS data, and there each action has its own wording. The
    // expected list therefore depends on the order of these calls.
    app->EditeGPSExifDataPhoto();
    app->AddGPSExifDataPhoto();
    addAndSelectAll({testsupport::makePicture(in() + QStringLiteral("/plain.jpg"))});
    app->EditeGPSExifDataPhoto();
    app->ShowMapAction();
    QStringList seen;
    for (const AlertRequest &alert : services.alerts.alerts())
        seen << alert.title + QStringLiteral(": ") + alert.informativeText;
    EXPECT_EQ(seen, (QStringList{QStringLiteral("No Item has been selected: Please select at least one item to process."),
                                 QStringLiteral("No Item has been selected: Please select at least one item to process."),
                                 QStringLiteral("No GPS Data: The selected photo does not contain GPS information."),
                                 QStringLiteral("No GPS Data: This photo does not contain GPS information.")}));
    EXPECT_FALSE(app->photoPane().gpsDialog.visible);
    // Adding a position to a photo without GPS opens with empty date and time.
    dialogFields().dateStamp = QStringLiteral("2000:01:01");
    app->AddGPSExifDataPhoto();
    EXPECT_TRUE(dialogFields().dateStamp.isEmpty());
    EXPECT_TRUE(app->photoPane().gpsDialog.visible);
}

TEST(GpsTexts, LeadingNumberReadsLikeTheMapPreviewAndStrictNumberRefusesJunk)
{
    // The lenient reader skips leading spaces, takes the number as far as it goes and gives 0 when
    // there is none.
    EXPECT_EQ(photos::leadingNumber(QStringLiteral("  -33.5abc")), -33.5);
    EXPECT_EQ(photos::leadingNumber(QStringLiteral("abc")), 0);
    EXPECT_FALSE(photos::strictNumber(QStringLiteral("-33.5abc")));
    EXPECT_FALSE(photos::strictNumber(QStringLiteral("nan")));
    // Spaces around the number are allowed. The result is dereferenced directly, so it must hold a
    // value here.
    EXPECT_EQ(*photos::strictNumber(QStringLiteral(" 12.5 ")), 12.5);
}

} // namespace
} // namespace tagmoor
