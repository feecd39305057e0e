// The date stamp: text, order and rectangle rules, the stamp's pixels in the
// chosen corner of the upright photo, final files whose bytes match their names,
// dated with the date they show; and the compression of a turned photo.
#include "PhotoFixture.h"

#include "photos/DateStamp.h"
#include "photos/PhotoCompression.h"

#include <QFileInfo>
#include <QImageReader>

namespace tagmoor {
namespace {

using photos::StampCorner;
using photos::StampOrder;

TEST(DateStampRules, OrderRectangleAndSettingNames)
{
    const struct {
        const char *text;
        StampOrder order;
        const char *shown;
    } orders[] = {
        {"2016:05:04 10:20:30", StampOrder::DayMonthYear, "04/05/2016 10:20:30"},
        {"2016-05-04 10:20:30", StampOrder::MonthDayYear, "05/04/2016 10:20:30"},
        {"2016:05:04 10:20:30", StampOrder::YearMonthDay, "2016/05/04 10:20:30"},
        {"2016:05:04 10:20:30", StampOrder::Other, "2016:05:04 10:20:30"},
        {"yesterday", StampOrder::MonthDayYear, "yesterday"},
        {"2016/05/04 10:20:30 extra", StampOrder::MonthDayYear, "2016/05/04 10:20:30"},
    };
    for (const auto &o : orders)
        EXPECT_EQ(photos::orderedDateText(QLatin1String(o.text), o.order), QLatin1String(o.shown)) << o.text;

    // The y axis of these rectangles points up, so the lower corner has y = 30 and the upper one
    // 800 - 50 = 750. The width is the text's 200 plus 20, the height twice the font size, and a
    // right-hand stamp ends at the image's edge: 1000 - 220 = 780.
    EXPECT_EQ(photos::stampRectangle(StampCorner::LowerRight, 1000, 800, 200, 20), QRectF(780, 30, 220, 40));
    EXPECT_EQ(photos::stampRectangle(StampCorner::UpperLeft, 1000, 800, 200, 20), QRectF(50, 750, 220, 40));
    // A text width of 0 falls back to a box of 400 x 50, here starting at 1000 - 400 = 600. The
    // unknown corner in the next line gets the same box at the lower left, whatever the text
    // width.
    EXPECT_EQ(photos::stampRectangle(StampCorner::UpperRight, 1000, 800, 0, 20), QRectF(600, 750, 400, 50));
    EXPECT_EQ(photos::stampRectangle(StampCorner::Other, 1000, 800, 200, 20), QRectF(50, 30, 400, 50));

    // Names match in lower case as well as in title case, and an unknown name becomes Other
    // instead of failing.
    EXPECT_EQ(photos::stampCornerNamed(QStringLiteral("lower left corner")), StampCorner::LowerLeft);
    EXPECT_EQ(photos::stampCornerNamed(QStringLiteral("Upper Right Corner")), StampCorner::UpperRight);
    EXPECT_EQ(photos::stampCornerNamed(QStringLiteral("middle")), StampCorner::Other);
    EXPECT_EQ(photos::stampOrderNamed(QStringLiteral("dd/mm/yyyy hh:mm")), StampOrder::DayMonthYear);
    // A number at the end of the setting is the size; without one the size is 14.
    EXPECT_EQ(photos::fontNameAndSize(QStringLiteral("Lucida Grande"), 0), std::make_pair(QStringLiteral("Lucida Grande"), 14));
    EXPECT_EQ(photos::fontNameAndSize(QStringLiteral("DejaVu Serif 22"), 0), std::make_pair(QStringLiteral("DejaVu Serif"), 22));
    // This needs a machine that has DejaVu Sans but not Lucida Grande, since the substitute is
    // chosen from the installed fonts.
    EXPECT_EQ(photos::installedFamily(QStringLiteral("Lucida Grande")), QStringLiteral("DejaVu Sans"));

    // JPG and PNG keep their extension, letter case included. The names in the loop below, among
    // them one with no extension, get .jpg.
    EXPECT_EQ(photos::datedOutputName(QStringLiteral("beach.JPG")), QStringLiteral("beach_date.JPG"));
    EXPECT_EQ(photos::datedOutputName(QStringLiteral("a.png")), QStringLiteral("a_date.png"));
    for (const char *name : {"scan.tif", "IMG_1.HEIC", "raw.CR2", "notes"})
        EXPECT_TRUE(photos::datedOutputName(QLatin1String(name)).endsWith(QLatin1String("_date.jpg"))) << name;
}

class DateStampTest : public PhotoFixture
{
protected:
    // Share of pixels in a rectangle near the colour.
    static double shareNear(const QImage &image, const QRect &area, QColor colour)
    {
        int hits = 0, all = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                if (!image.rect().contains(x, y))
                    continue;
                const QColor c = image.pixelColor(x, y);
                hits += std::abs(c.red() - colour.red()) < 60 && std::abs(c.green() - colour.green()) < 60
                    && std::abs(c.blue() - colour.blue()) < 60;
                ++all;
            }
        return all ? double(hits) / all : 0;
    }
};

TEST_F(DateStampTest, StampLandsInTheCornerOfTheUprightPhotoAndDatesTheFile)
{
    REQUIRE_CORPUS();
    // Stored 450 x 600, orientation 6: seen 600 x 450.
    const QString photo = sample(QStringLiteral("photo/landscape_6.jpg"));
    // The two dates differ by one second, so the expected text and file time show which tag was
    // used: DateTimeOriginal.
    ASSERT_TRUE(testsupport::exiftoolWrite(photo, {QStringLiteral("-DateTimeOriginal=2016:05:04 10:20:30"),
                                                   QStringLiteral("-CreateDate=2016:05:04 10:20:31")}));
    // Taken after the tags are written, since that write changes the file; the hash guards the
    // photo against the stamping alone.
    const QString hash = testsupport::sha256(photo);
    addAndSelectAll({photo});
    photos::StampSettings settings;
    settings.colour = QColor(255, 0, 0);
    settings.fontSize = 40;
    settings.order = StampOrder::DayMonthYear;
    // Both rounds expect the same output name, so the second stamp has to replace the first file
    // instead of getting a name of its own. The source must carry no stamp either, or the second
    // round would find red in the opposite corner.
    for (StampCorner corner : {StampCorner::LowerRight, StampCorner::UpperLeft}) {
        settings.corner = corner;
        const auto stamped = app->AddDateOnPhotoAction(settings);
        ASSERT_EQ(stamped.size(), 1);
        const auto &result = stamped.first();
        EXPECT_EQ(result.output, output(QStringLiteral("landscape_6_date.jpg")));
        EXPECT_EQ(result.text, QStringLiteral("04/05/2016 10:20:30"));
        QImageReader reader(result.output);
        // Applies the orientation tag while reading, so the image is compared as a viewer shows
        // it, and the stamp's rectangle is looked up in those coordinates.
        reader.setAutoTransform(true);
        const QImage image = reader.read();
        ASSERT_EQ(image.size(), QSize(600, 450));
        // The text's red in its rectangle, in the chosen corner, and none in the opposite one.
        EXPECT_GT(shareNear(image, result.rectangle, Qt::red), 0.02);
        // The rectangle mirrored through the image's centre: one that ends at x = 579 in a width
        // of 600 gives a counterpart starting at 21.
        const QRect opposite(image.width() - result.rectangle.right(), image.height() - result.rectangle.bottom(),
                             result.rectangle.width(), result.rectangle.height());
        EXPECT_LT(shareNear(image, opposite, Qt::red), 0.01);
        // 300 and 225 are half of 600 and 450. The returned rectangle is in image coordinates with
        // y pointing down, so lower means a larger y, unlike in stampRectangle().
        if (corner == StampCorner::LowerRight) {
            EXPECT_GT(result.rectangle.center().x(), 300);
            EXPECT_GT(result.rectangle.center().y(), 225);
        } else {
            EXPECT_LT(result.rectangle.center().x(), 300);
            EXPECT_LT(result.rectangle.center().y(), 225);
        }
        // The file time is the photo's date read as local time.
        EXPECT_EQ(QFileInfo(result.output).lastModified(), QDateTime(QDate(2016, 5, 4), QTime(10, 20, 30)));
    }
    EXPECT_EQ(testsupport::sha256(photo), hash);
    EXPECT_EQ(services.viewer.requests().last(), QStringLiteral("open: ") + storage());
}

TEST_F(DateStampTest, FinalFilesMatchTheirExtensionsAndPngHasNoGamma)
{
    REQUIRE_CORPUS();
    const QString tiff = sample(QStringLiteral("photo/ExifTool.tif"));
    const QString png = sample(QStringLiteral("photo/PNG.png"));
    addAndSelectAll({tiff, png});
    const auto stamped = app->AddDateOnPhotoAction(app->stampSettings());
    ASSERT_EQ(stamped.size(), 2);
    // Results come in the order of the selection: the TIFF first, then the PNG. The file type is
    // judged by exiftool from the content, so a TIFF merely renamed to .jpg would fail.
    const QJsonObject tiffOut = testsupport::exiftool(stamped[0].output);
    EXPECT_EQ(stamped[0].output, output(QStringLiteral("ExifTool_date.jpg")));
    EXPECT_EQ(tiffOut.value(QStringLiteral("File:FileType")).toString(), QStringLiteral("JPEG"));
    const QJsonObject pngOut = testsupport::exiftool(stamped[1].output);
    EXPECT_EQ(pngOut.value(QStringLiteral("File:FileType")).toString(), QStringLiteral("PNG"));
    EXPECT_FALSE(pngOut.contains(QStringLiteral("PNG:Gamma")));
    // No intermediate under a photo's own name is left in the storage folder.
    EXPECT_EQ(QDir(storage()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("ExifTool_date.jpg"), QStringLiteral("PNG_date.png")}));
}

TEST_F(DateStampTest, StampingIntoThePhotosOwnFolderLeavesTheSource)
{
    REQUIRE_CORPUS();
    const QString photo = sample(QStringLiteral("photo/Canon_40D.jpg"));
    const QString hash = testsupport::sha256(photo);
    // Source and output share a folder here, so the _date suffix is what keeps the result from
    // landing on the photo. The override is set before the launch call and before the photo is
    // added.
    app->setStorageOverride(in());
    app->applicationDidFinishLaunching();
    addAndSelectAll({photo});
    ASSERT_EQ(app->AddDateOnPhotoAction(app->stampSettings()).size(), 1);
    EXPECT_EQ(testsupport::sha256(photo), hash);
    EXPECT_TRUE(QFile::exists(in() + QStringLiteral("/Canon_40D_date.jpg")));
}

TEST_F(DateStampTest, CompressionTurnsTheOrientationIntoPixelsAndKeepsTheDate)
{
    REQUIRE_CORPUS();
    const QString photo = sample(QStringLiteral("photo/landscape_6.jpg"));
    ASSERT_TRUE(testsupport::exiftoolWrite(photo, {QStringLiteral("-DateTimeOriginal=2016:05:04 10:20:30"),
                                                   QStringLiteral("-CreateDate=2016:05:04 10:20:31"),
                                                   QStringLiteral("-Make=Testmake")}));
    const QString result = app->compressPhotowithFilePath(photo);
    ASSERT_EQ(result, output(QStringLiteral("landscape_6_date.jpg")));
    // With -n exiftool prints raw numbers, so the orientation can be read as an integer.
    const QJsonObject tags = testsupport::exiftool(result, {QStringLiteral("-n")});
    // These are the stored dimensions, without any turning by a reader. The source is stored 450 x
    // 600, so the swap proves that the pixels themselves were turned.
    EXPECT_EQ(tags.value(QStringLiteral("File:ImageWidth")).toInt(), 600);
    EXPECT_EQ(tags.value(QStringLiteral("File:ImageHeight")).toInt(), 450);
    // A missing tag counts as 1, upright. The old value 6 would turn the already turned pixels a
    // second time in a viewer.
    EXPECT_EQ(tags.value(QStringLiteral("IFD0:Orientation")).toInt(1), 1);
    EXPECT_EQ(tags.value(QStringLiteral("IFD0:Make")).toString(), QStringLiteral("Testmake"));
    EXPECT_EQ(QFileInfo(result).lastModified(), QDateTime(QDate(2016, 5, 4), QTime(10, 20, 30)));
}

} // namespace
} // namespace tagmoor
