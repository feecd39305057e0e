// The photo browser's list, the selection display with its twenty fields, the
// metadata tree and the clear commands.
#include "PhotoFixture.h"

#include "photos/PhotoEntries.h"
#include "photos/PropertyTree.h"
#include "platform/image/ImageProperties.h"

#include <QFile>

namespace tagmoor {
namespace {

using photos::PhotoField;

// Drives the application object in-process: a test adds or drops paths, selects rows, and reads
// what the selection left in the photo pane, the current photo state and the edit state. That
// state outlives a selection, so several tests select one entry after another to show which values
// are replaced, emptied or kept. Adding does not read the files, which lets the list tests use
// made-up paths, while the display tests need corpus photos. The last test needs no application
// and turns a hand-made dictionary into a tree.
class PhotoListTest : public PhotoFixture
{
protected:
    // Refers to the live fields of the pane, so a call after a new selection sees the new texts.
    const photos::PhotoFields &fields() { return app->photoPane().fields; }
};

TEST_F(PhotoListTest, ImmediateAddKeepsDuplicatesAndTypesByExtension)
{
    // Only the movie extension gives Movie, in capitals too; audio, unknown and missing extensions
    // all count as Image. The first path appears twice and must give two entries, six in all.
    struct Case {
        const char *path;
        const char *type;
    } cases[] = {
        {"/x/a.JPG", "Image"}, {"/x/a.JPG", "Image"}, {"/x/clip.MOV", "Movie"},
        {"/x/notes.xyz", "Image"}, {"/x/song.mp3", "Image"}, {"/x/noextension", "Image"},
    };
    QStringList paths;
    for (const Case &c : cases)
        paths << QString::fromLatin1(c.path);
    EXPECT_EQ(app->photoBrowserAdd(paths), 0);
    const ItemList &items = app->localPhotoItemArray();
    // Stops the test on a wrong count, as the loop uses one index for both the list and the cases.
    ASSERT_EQ(items.size(), std::size(cases));
    for (size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i]->fileType(), QLatin1String(cases[i].type)) << cases[i].path;
        EXPECT_EQ(items[i]->filePath(), QLatin1String(cases[i].path));
        EXPECT_EQ(items[i]->fileName(), QFileInfo(QLatin1String(cases[i].path)).fileName());
    }
    // Nothing was read: the record holds only the three texts.
    EXPECT_TRUE(items[0]->fileSize().isNull());
}

TEST_F(PhotoListTest, DropSelectsTheFirstEntryAndFillsTheTwentyFields)
{
    REQUIRE_CORPUS();
    const QString photoPath = sample(QStringLiteral("photo/DSCN0010.jpg"));
    // A drop selects row 0 by itself, unlike a plain add, so no selection call is needed before
    // the fields are read.
    app->photoBrowserDrop({photoPath});
    ASSERT_EQ(app->photoPane().selection, QList<int>{0});
    // Sizes count in thousands: 161713 bytes shows as 161.71 KB, where a divisor of 1024 would
    // give 157.92. The title is empty because a missing value shows as empty text.
    const struct {
        PhotoField field;
        const char *text;
    } expected[] = {
        {PhotoField::Name, "DSCN0010.jpg"},
        {PhotoField::FileSize, "161.71 KB (161713 bytes)"},
        {PhotoField::PixelSize, "640 x 480"},
        {PhotoField::Model, "COOLPIX P6000"},
        {PhotoField::DigitizedDate, "2008:10:22 16:28:39"},
        {PhotoField::Title, ""},
        {PhotoField::CameraMake, "NIKON"},
        {PhotoField::CameraModel, "COOLPIX P6000"},
        {PhotoField::CameraDate, "2008:10:22 16:28:39"},
        {PhotoField::GpsDate, "2008:10:23"},
        {PhotoField::GpsTime, "14:27:07.24"},
        {PhotoField::Latitude, "43.4674483"},
        {PhotoField::Longitude, "11.8851267"},
    };
    for (const auto &e : expected)
        EXPECT_EQ(fields()[e.field], QString::fromLatin1(e.text)) << photos::photoFieldInfo(e.field).outlet;
    // Only the ending is checked, since the copy's creation date changes with each run; the suffix
    // shows that the time is given in UTC.
    EXPECT_TRUE(fields()[PhotoField::CreationDate].endsWith(QLatin1String(" +0000")));

    // Current photo, map with one pin, old values.
    const PhotoState &photo = app->photoState();
    // With no current photo this compares an empty text and fails, instead of reading an empty
    // optional.
    EXPECT_EQ(photo.currentChooseFilePath.value_or(QString()), photoPath);
    EXPECT_EQ(photo.currentFileName, QStringLiteral("DSCN0010.jpg"));
    EXPECT_TRUE(photo.bMapPreview);
    EXPECT_NEAR(photo.currentCoords.latitude, 43.4674483, 1e-6);
    const photos::MapState &map = app->photoPane().map;
    EXPECT_TRUE(map.visible);
    ASSERT_EQ(map.pins.size(), 1u);
    EXPECT_DOUBLE_EQ(map.latitudeSpan, 0.1255);
    EXPECT_DOUBLE_EQ(map.longitudeSpan, 0.234);
    // The edit state keeps the texts as loaded, equal to the fields shown above.
    EXPECT_EQ(app->editState().oldCameraMakeStr, QStringLiteral("NIKON"));
    EXPECT_EQ(app->editState().oldGpsLatiStr, QStringLiteral("43.4674483"));

    // Selecting it again keeps one pin.
    app->imageBrowserSelectionDidChange({0});
    // A selection must replace the pins, not add to them; otherwise the second one would leave two
    // at the same spot.
    EXPECT_EQ(app->photoPane().map.pins.size(), 1u);
}

TEST_F(PhotoListTest, SignsOfPositionAndAltitude)
{
    REQUIRE_CORPUS();
    // South and west from their references; a missing reference is north or east;
    // AltitudeRef 1 is below sea level.
    const QString south = sample(QStringLiteral("photo/GPS.jpg"));
    ASSERT_TRUE(testsupport::exiftoolWrite(south, {QStringLiteral("-GPSLatitude=33.86"), QStringLiteral("-GPSLatitudeRef=S"),
                                                   QStringLiteral("-GPSLongitude=70.5"), QStringLiteral("-GPSLongitudeRef=W")}));
    const QString noRefs = in() + QStringLiteral("/norefs.jpg");
    // Copied after the write above, so this file starts with the same 33.86 and 70.5 and then
    // loses just the two references.
    QFile::copy(south, noRefs);
    ASSERT_TRUE(testsupport::exiftoolWrite(noRefs, {QStringLiteral("-GPSLatitudeRef="), QStringLiteral("-GPSLongitudeRef=")}));
    const QString below = sample(QStringLiteral("photo/BELOW_SEA_LEVEL.JPG"));

    // The order here fixes the row numbers used in the table below.
    addAndSelectAll({south, noRefs, below});
    // The stored coordinates are positive and the reference gives the sign: 33.86 with S shows as
    // -33.86, and without a reference as 33.86. A null altitude means that the row does not check
    // it.
    const struct {
        int row;
        const char *latitude, *longitude, *altitude;
    } cases[] = {
        {0, "-33.86", "-70.5", nullptr},
        {1, "33.86", "70.5", nullptr},
        {2, "52.2602361", "4.6323028", "-1.6269264"},
    };
    for (const auto &c : cases) {
        app->imageBrowserSelectionDidChange({c.row});
        EXPECT_EQ(fields()[PhotoField::Latitude], QLatin1String(c.latitude)) << c.row;
        EXPECT_EQ(fields()[PhotoField::Longitude], QLatin1String(c.longitude)) << c.row;
        // Without this test the null text would compare as empty and demand an empty altitude for
        // the first two rows.
        if (c.altitude) {
            EXPECT_EQ(fields()[PhotoField::GpsAltitude], QLatin1String(c.altitude));
        }
        // The current coordinates and the map pin must carry the same sign as the text, or the map
        // would show the wrong hemisphere.
        EXPECT_NEAR(app->photoState().currentCoords.latitude, fields()[PhotoField::Latitude].toDouble(), 1e-6);
        EXPECT_NEAR(app->photoPane().map.pins.front().longitude, fields()[PhotoField::Longitude].toDouble(), 1e-6);
    }
}

TEST_F(PhotoListTest, AGpsGroupWithoutCoordinatesShowsNoPosition)
{
    REQUIRE_CORPUS();
    // Canon_40D's GPS group holds only its version tag.
    addAndSelectAll({sample(QStringLiteral("photo/Canon_40D.jpg"))});
    app->imageBrowserSelectionDidChange({0});
    // Missing coordinates must stay empty and not turn into 0, which is a real position and would
    // put a pin on the map.
    EXPECT_TRUE(fields()[PhotoField::Latitude].isEmpty());
    EXPECT_TRUE(fields()[PhotoField::Longitude].isEmpty());
    EXPECT_FALSE(app->photoState().bMapPreview);
    EXPECT_TRUE(app->photoPane().map.pins.empty());
}

TEST_F(PhotoListTest, APhotoWithoutTiffGroupEmptiesTheFieldsTheLastOneFilled)
{
    REQUIRE_CORPUS();
    const QString nikon = sample(QStringLiteral("photo/DSCN0010.jpg"));
    const QString bare = testsupport::makePicture(in() + QStringLiteral("/bare.jpg"));
    addAndSelectAll({nikon, bare});
    app->imageBrowserSelectionDidChange({1});
    // These texts come from metadata groups the plain picture lacks. Each must be emptied, or the
    // new selection would still show NIKON and the first photo's position.
    for (PhotoField field : {PhotoField::Artist, PhotoField::Description, PhotoField::Copyright, PhotoField::CameraMake,
                             PhotoField::CameraModel, PhotoField::Latitude, PhotoField::GpsDate})
        EXPECT_TRUE(fields()[field].isEmpty()) << photos::photoFieldInfo(field).outlet;
    // The name comes from the file, not from its metadata, so it is filled even here.
    EXPECT_EQ(fields()[PhotoField::Name], QStringLiteral("bare.jpg"));
    EXPECT_FALSE(app->photoState().bMapPreview);
    EXPECT_FALSE(app->photoPane().map.visible);
}

TEST_F(PhotoListTest, MovieEntryLeavesThePanesAndANonImageEmptiesTree)
{
    REQUIRE_CORPUS();
    const QString photo = sample(QStringLiteral("photo/DSCN0010.jpg"));
    const QString movie = in() + QStringLiteral("/clip.mov");
    const QString audio = testsupport::copyCorpus(QStringLiteral("audio/Vorbis.ogg"), in());
    // Opening for writing creates an empty file, and the temporary object closes it at the end of
    // the statement. The extension alone makes it a movie.
    QFile(movie).open(QIODevice::WriteOnly);
    addAndSelectAll({photo, movie, audio});
    // Selects the photo alone first, so the tree is known to be filled before the movie is tried.
    app->imageBrowserSelectionDidChange({0});
    ASSERT_FALSE(app->photoPane().tree.empty());
    // A movie changes nothing in these panes: tree and name still belong to the photo.
    app->imageBrowserSelectionDidChange({1});
    EXPECT_FALSE(app->photoPane().tree.empty());
    EXPECT_EQ(fields()[PhotoField::Name], QStringLiteral("DSCN0010.jpg"));
    // The audio file, in contrast, becomes the current file although it cannot be decoded as a
    // picture, so whatever the photo left must be emptied.
    app->imageBrowserSelectionDidChange({2});
    EXPECT_TRUE(app->photoPane().tree.empty());
    EXPECT_TRUE(app->photoPane().previewPath.isEmpty());
    EXPECT_EQ(*app->photoState().currentChooseFilePath, audio);
    // No command acts on the previous photo's properties.
    EXPECT_TRUE(app->photoState().currentExifDictionary.isEmpty());
}

TEST_F(PhotoListTest, ClearingEmptiesFieldsButTheCameraDateAndForgetsTheCurrentPhoto)
{
    REQUIRE_CORPUS();
    app->photoBrowserDrop({sample(QStringLiteral("photo/DSCN0010.jpg"))});
    app->ClearLeftPhotos();
    EXPECT_TRUE(app->localPhotoItemArray().empty());
    // One comparison covers both cases: the camera date must not be empty, and every other field
    // in the table must be.
    for (const photos::PhotoFieldInfo &info : photos::photoFieldTable())
        EXPECT_EQ(fields()[info.field].isEmpty(), info.field != PhotoField::CameraDate) << info.outlet;
    EXPECT_FALSE(app->photoState().currentChooseFilePath.has_value());
    EXPECT_FALSE(app->photoState().bMapPreview);
    EXPECT_TRUE(app->photoPane().tree.empty());
    // A command after the clear has no photo to act on.
    app->ShowMapAction();
    // The alert is recorded, not shown. The exact count also protects the call to first() below,
    // which needs an entry.
    ASSERT_EQ(services.alerts.alerts().size(), 1);
    EXPECT_EQ(services.alerts.alerts().first().title, QStringLiteral("No GPS Data"));
}

TEST_F(PhotoListTest, ClearSelectedRemovesThoseEntries)
{
    addAndSelectAll({QStringLiteral("/x/a.jpg"), QStringLiteral("/x/b.jpg"), QStringLiteral("/x/c.jpg")});
    // The rows come unsorted, and 7 names no entry and must be ignored. Rows 2 and 0 go, leaving
    // b.jpg. Removing 0 first without adjusting would miss c.jpg, which then sits at row 1.
    app->imageBrowserSelectionDidChange({2, 0, 7});
    app->ClearSelectedLeftPhotos();
    ASSERT_EQ(app->localPhotoItemArray().size(), 1u);
    EXPECT_EQ(app->localPhotoItemArray()[0]->fileName(), QStringLiteral("b.jpg"));
    // The old row numbers no longer fit the shortened list, so the selection must be dropped with
    // the entries.
    EXPECT_TRUE(app->photoPane().selection.isEmpty());
}

TEST_F(PhotoListTest, EditPanelClearsTheFlagsWhenItOpens)
{
    // Sets all three flags as if an earlier edit had left them, so the check below fails if even
    // one survives the opening.
    app->editState().basicInfoChange = app->editState().cameraInfoChange = app->editState().gpsInfoChange = true;
    app->StartEditViewAction();
    EXPECT_TRUE(app->photoPane().editPanelOpen);
    EXPECT_FALSE(app->editState().basicInfoChange || app->editState().cameraInfoChange || app->editState().gpsInfoChange);
    app->HideEditViewAction();
    EXPECT_FALSE(app->photoPane().editPanelOpen);
}

TEST(PropertyTree, PlainKeyOrderNestedGroupsAndDataAsByteCounts)
{
    using namespace image;
    const PropertyDictionary properties{
        {QStringLiteral("b"), 1},
        {QStringLiteral("PixelWidth"), 640},
        {QStringLiteral("{Exif}"), PropertyDictionary{{QStringLiteral("MakerNote"), QByteArray(1234, 'x')},
                                                       {QStringLiteral("ISOSpeedRatings"), PropertyArray{64}}}},
        {QStringLiteral("Orientation"), 1},
        {QStringLiteral("{GPS}"), PropertyDictionary{{QStringLiteral("Latitude"), 43.5}}},
    };
    const photos::PropertyTree tree = photos::propTree(properties);
    QStringList keys;
    for (const photos::PropertyNode &node : tree)
        keys << node.key;
    // Keys sort by character code: capitals, then small letters, then the brace, so O, P, b, {. An
    // order that ignored case would put b first.
    EXPECT_EQ(keys, (QStringList{QStringLiteral("Orientation"), QStringLiteral("PixelWidth"), QStringLiteral("b"),
                                 QStringLiteral("{Exif}"), QStringLiteral("{GPS}")}));
    // Index 3 follows from the order above, as 4 does for the GPS group.
    const photos::PropertyNode &exif = tree[3];
    EXPECT_TRUE(exif.isGroup);
    // A group has no text of its own; its content is in the children.
    EXPECT_EQ(exif.val, QString());
    ASSERT_EQ(exif.children.size(), 2u);
    // Children are sorted as well: MakerNote was given first but comes second.
    EXPECT_EQ(exif.children[0].key, QStringLiteral("ISOSpeedRatings"));
    // An array shows its items in parentheses, even a single one.
    EXPECT_EQ(exif.children[0].val, QStringLiteral("(64)"));
    // Binary data shows only its length, here the 1234 bytes built above, so large maker notes do
    // not fill the tree.
    EXPECT_EQ(exif.children[1].val, QStringLiteral("<1234 bytes>"));
    EXPECT_EQ(tree[4].children[0].val, QStringLiteral("43.5"));
}

} // namespace
} // namespace tagmoor
