// Every audio and video sample imports; the fields checked against
// exiftool -a -G1 agree (expected values below were read with it).
#include "library/MediaLibrary.h"
#include "library/RecordJson.h"
#include "model/FileTypes.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QJsonDocument>
#include <gtest/gtest.h>

using namespace tagmoor;
using namespace tagmoor::library;

namespace {

// Imports a single path into a fresh library and hands back its record, or null when the import
// added none. The library works on the vector it was given, so the result is read from items and
// not from the library. This relies on importNow finishing its work before it returns.
IKImageItemPtr importOne(const QString &path)
{
    std::vector<IKImageItemPtr> items;
    MediaLibrary library(items);
    library.importNow({path});
    return items.empty() ? nullptr : items.front();
}

// One sample and what its record must say. The file is a path inside the corpus; a field is a key
// of the record's JSON form, so its spelling has to match what recordFieldsToJson writes.
struct Expected {
    const char *file;
    // An expected value of Undefined means that the key must be absent from the JSON.
    std::vector<std::pair<const char *, QJsonValue>> fields;
};

// The table is built on the first call and then lives until the program ends, so callers may hold
// references into it.
const std::vector<Expected> &expectations()
{
    // A field that is not listed for a sample is not checked. Coordinates are split into a sign
    // field and a positive number: 118 deg 28' 34.32" W is 118 + 28/60 + 34.32/3600 = 118.4762
    // with "-".
    static const std::vector<Expected> table{
        {"audio/MP3.mp3",
         {{"fileTitle", "ExifTool Test"}, {"fileArist", "Phil Harvey"}, {"fileAblumName", "Phil's Greatest Hits"},
          {"fileReleasedYear", "2005"}, {"fileAlbumArist", "1/5"}, {"fileComposer", "A Composer"},
          {"fileComments", "My Comments"}, {"fileImage", QJsonValue::Undefined}}},  // 15 picture bytes: no picture
        {"audio/itunes10.mp3",
         {{"fileTitle", "iTunes10MP3"}, {"fileArist", "Artist"}, {"fileBand", "Album Artist"},
          {"fileComposer", "Composer"}, {"fileAblumName", "Album"}, {"fileAlbumArist", "1/10"},
          {"fileReleasedYear", "2011"}, {"fileComments", "Comments"}, {"fileSubTitle", "Description"}}},
        {"audio/id3v22-tda.mp3", {{"fileReleasedYear", "2010"}, {"fileAlbumArist", "1"}}},
        {"audio/QuickTime.m4a",
         {{"fileTitle", "Sample"}, {"fileArist", "Phil Harvey"}, {"fileAblumName", "album"},
          {"fileReleasedYear", "2006"}, {"fileAlbumArist", "1/2"}, {"fileComposer", "Composer"},
          {"fileComments", "comments"}, {"fileLyrics", "these are lyrics"}}},
        {"audio/AIFF.aif",
         {{"fileTitle", "ExifTool test AIFF"}, {"fileArist", "the artist"}, {"fileAblumName", "the album"},
          {"fileComposer", "Composer"}, {"fileReleasedYear", "2006"}}},
        {"audio/FLAC.flac", {{"fileTitle", "ExifTool test"}, {"fileCopyright", "Phil Harvey"}}},
        {"audio/silence-44-s.flac",
         {{"fileTitle", "Silence"}, {"fileAblumName", "Quod Libet Test Data"}, {"fileAlbumArist", "02/10"},
          {"fileReleasedYear", "2004"}, {"fileImage", QJsonObject{{"width", 1}, {"height", 1}}}}},
        {"audio/Vorbis.ogg",
         {{"fileTitle", "A 4s sample for testing embedded cover art"}, {"fileArist", "Who Knows"},
          {"fileAblumName", "The Test Album"}, {"fileComments", "a nice comment"}, {"fileAlbumArist", "1"}}},
        {"audio/Opus.opus", {{"fileImage", QJsonObject{{"width", 16}, {"height", 16}}}}},
        {"audio/uint8we.wav",
         {{"fileComments", "kabal@CAPELLA"}, {"shootDateStr", "2003-01-30 03:28:45"}}},
        {"audio/RIFF.wav", {{"shootDateStr", "2005-08-08"}}},
        {"audio/real_example.wma",
         {{"fileTitle", "Wake Up, Get Up, Get Out There"}, {"fileAblumName", "Persona 5: Sounds of Rebellion"},
          {"fileAlbumArist", "1"}}},
        {"video/with-gps.mov",
         {{"fileMake", "Apple"}, {"fileModel", "iPhone 6"}, {"fileSoftware", "12.3"},
          {"latitudeFormat", "+"}, {"filelatitude", 32.0929}, {"longtitudeFormat", "+"},
          {"filelongtitude", 34.862}, {"AtitudeFormat", "+"}, {"fileAtitude", 28.516},
          // 2019-07-24T11:25:40+0300 in Berlin summer time.
          {"shootDateStr", "2019-07-24 10:25:40"}, {"videoResolutionStr", "568 X 320"},
          {"filePixWidth", 568}, {"filepixHeigh", 320}, {"videocodeIDStr", "avc1"},
          {"fileVideoEncodeFormat", "H.264"}, {"videoCodeFPSStr", "29.99 FPS"}, {"videoDurationStr", "4.00 s"},
          {"fileAudioEncodeFormat", "AAC"}, {"fileduratStr", "4s"}}},
        {"video/itunes.mov",
         {{"fileArist", "Stan"}, {"fileTitle", "Cool cool"}, {"videoResolutionStr", "1920 X 1080"},
          // The location sits in a user-data atom (exiftool: 33 deg 59' 42.36" N, 118 deg 28' 34.32" W).
          {"latitudeFormat", "+"}, {"filelatitude", 33.9951}, {"longtitudeFormat", "-"}, {"filelongtitude", 118.4762}}},
        {"video/QuickTime.mov",
         {{"videoResolutionStr", "320 X 240"}, {"videocodeIDStr", "jpeg"}, {"fileVideoEncodeFormat", "JPEG"},
          {"videoCodeFPSStr", "30.00 FPS"}}},
        // The Matroska date is UTC: 15:58:25Z is 17:58:25 in Berlin.
        {"video/optimized.mkv", {{"fileTitle", "handbrake"}, {"shootDateStr", "2023-09-22 17:58:25"}}},
        {"video/RIFF.avi", {{"shootDateStr", "2003-03-10 15:04:43"}}},
    };
    return table;
}

TEST(Corpus, CheckedFieldsAgreeWithExiftool)
{
    REQUIRE_CORPUS();
    for (const Expected &e : expectations()) {
        const QString path = testsupport::corpus(QString::fromLatin1(e.file));
        ASSERT_FALSE(path.isEmpty()) << e.file;
        const IKImageItemPtr record = importOne(path);
        // The record is dereferenced on the next line, so a null one has to end the test here.
        ASSERT_TRUE(record) << e.file;
        const QJsonObject json = recordFieldsToJson(*record);
        for (const auto &[field, expected] : e.fields) {
            // Looking up a missing key yields Undefined. That is how the fileImage entry of
            // MP3.mp3 passes when the record has no picture.
            const QJsonValue actual = json.value(QLatin1String(field));
            // Numbers get a tolerance because the table holds coordinates rounded to at most four
            // decimals. Whole numbers such as 568 take this branch too. A missing or non-numeric
            // actual value converts to 0 and so still fails against them. Strings, objects and
            // Undefined must match exactly.
            if (expected.isDouble())
                EXPECT_NEAR(actual.toDouble(), expected.toDouble(), 1e-4) << e.file << " " << field;
            else
                EXPECT_EQ(actual, expected) << e.file << " " << field << ": "
                                            << QJsonDocument(QJsonObject{{"v", actual}}).toJson().toStdString();
        }
    }
}

TEST(Corpus, EveryMediaSampleImportsAsItsKind)
{
    REQUIRE_CORPUS();
    for (const char *folder : {"audio", "video"}) {
        const QDir dir(testsupport::corpusDir() + QLatin1Char('/') + QLatin1String(folder));
        // Lists just the files directly in the folder, so samples in subfolders would not be
        // covered.
        for (const QString &name : dir.entryList(QDir::Files)) {
            const QString path = dir.filePath(name);
            const IKImageItemPtr record = importOne(path);
            // A sample of another kind, judged by its path, must leave the list empty. The loop
            // then moves on, as there is no record to look at.
            if (mediaKindOfPath(path) == MediaKind::Other) {
                EXPECT_FALSE(record) << name.toStdString();
                continue;
            }
            ASSERT_TRUE(record) << name.toStdString();
            EXPECT_EQ(record->fileName(), name);
            EXPECT_EQ(record->filePath(), path);
            // Nothing in the audio and video folders may be typed as a picture.
            EXPECT_NE(record->fileType(), QStringLiteral("Image"));
            EXPECT_FALSE(record->fileSize().isEmpty()) << name.toStdString();
        }
    }
}

TEST(Corpus, DurationsAgreeWithExiftool)
{
    REQUIRE_CORPUS();
    // All three use the QuickTime family of containers, which is why one exiftool key serves for
    // them all.
    for (const char *file : {"video/with-gps.mov", "video/sample_640x360.mov", "audio/QuickTime.m4a"}) {
        const QString path = testsupport::corpus(QString::fromLatin1(file));
        const IKImageItemPtr record = importOne(path);
        ASSERT_TRUE(record);
        // With -n exiftool prints the duration as plain seconds instead of formatted text, so it
        // can be read as a number.
        const QJsonObject probe = testsupport::exiftool(path, {QStringLiteral("-n"), QStringLiteral("-Duration")});
        const double expected = probe.value(QStringLiteral("QuickTime:Duration")).toDouble();
        // A missing key would turn into 0. Checking for that first keeps a failed probe from being
        // compared as if it were a real duration.
        ASSERT_GT(expected, 0) << file;
        // The two may differ by up to 0.05 s.
        EXPECT_NEAR(record->fileduration(), expected, 0.05) << file;
    }
}

TEST(Corpus, FolderScanOfTheVideoSamplesSkipsTheStreamDescription)
{
    REQUIRE_CORPUS();
    std::vector<IKImageItemPtr> items;
    MediaLibrary library(items);
    // Passing the folder, not its files, is what makes this a folder scan.
    library.importNow({testsupport::corpusDir() + QStringLiteral("/video")});
    // With an empty list the loop below would pass without checking anything.
    ASSERT_FALSE(items.empty());
    for (const IKImageItemPtr &r : items) {
        // Null means the field was never set; an empty string would fail. The clip with-gps.mov
        // shows the difference: imported alone it has "568 X 320" and software "12.3", as the
        // table above expects, but in a scan both stay unset.
        EXPECT_TRUE(r->videoResolutionStr().isNull()) << r->fileName().toStdString();
        EXPECT_TRUE(r->fileSoftware().isNull()) << r->fileName().toStdString();
    }
}

} // namespace
