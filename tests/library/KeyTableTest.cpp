// Key tables: the walk, precedence and the differences between the tables.
#include "LibraryTestHelpers.h"

#include "platform/media/MetadataIdentifiers.h"
#include "library/MetadataKeyTable.h"

#include <gtest/gtest.h>

using namespace tagmoor;
using namespace tagmoor::library;
using librarytest::item;

namespace {

// Two items from different key spaces feed the title. Running them in both orders shows that
// position in the item list decides, and that neither key space outranks the other.
TEST(KeyTable, LastItemOfAFieldWins)
{
    IKImageItem r;
    MetadataKeyTable::video().apply({item("itsk/%A9nam", QStringLiteral("iTunes")),
                                     item("id3/TIT2", QStringLiteral("ID3"))},
                                    r);
    EXPECT_EQ(r.fileTitle(), QStringLiteral("ID3"));

    IKImageItem s;
    MetadataKeyTable::video().apply({item("id3/TIT2", QStringLiteral("ID3")),
                                     item("itsk/%A9nam", QStringLiteral("iTunes"))},
                                    s);
    EXPECT_EQ(s.fileTitle(), QStringLiteral("iTunes"));
}

// Near misses must fill nothing: "%a9nam" differs from "%A9nam" by the case of one hex digit, and
// "ITSK" from "itsk" by its capitals. isNull() is stricter than a test for empty text, since it
// shows that the field was not even set to "".
TEST(KeyTable, IdentifiersAreExactAndCaseSensitive)
{
    IKImageItem r;
    MetadataKeyTable::video().apply({item("itsk/%a9nam", QStringLiteral("x")),
                                     item("udta/date", QStringLiteral("2019-05-04 10:20:30")),
                                     item("ITSK/%A9nam", QStringLiteral("y"))},
                                    r);
    EXPECT_TRUE(r.fileTitle().isNull());
    EXPECT_TRUE(r.shootDateStr().isNull());
}

// apply() writes into the record it is given and does not reset it first. Values set before the
// call, such as the type and the duration text, must survive unless an item maps to the same
// field.
TEST(KeyTable, FieldsSetEarlierStayUnlessARowNamesThem)
{
    IKImageItem r;
    r.setFileType(QStringLiteral("QuickTime video"));
    r.setFileduratStr(QStringLiteral("4s"));
    MetadataKeyTable::video().apply({item("mdta/com.apple.quicktime.make", QStringLiteral("Apple"))}, r);
    EXPECT_EQ(r.fileType(), QStringLiteral("QuickTime video"));
    EXPECT_EQ(r.fileduratStr(), QStringLiteral("4s"));
    EXPECT_EQ(r.fileMake(), QStringLiteral("Apple"));
}

// One call feeds a single item per field. The texts all differ, so a row that writes to the wrong
// field shows up as a wrong text in the checks.
TEST(KeyTable, VideoTableFillsEveryRow)
{
    IKImageItem r;
    MetadataKeyTable::video().apply(
        {item("id3/TALB", QStringLiteral("album")), item("itsk/%A9ART", QStringLiteral("artist")),
         item("itsk/covr", librarytest::pngBytes(5, 5)),
         item("mdta/com.apple.quicktime.location.ISO6709", QStringLiteral("+1.5-2.5+3/")),
         item("mdta/com.apple.quicktime.make", QStringLiteral("make")),
         item("mdta/com.apple.quicktime.model", QStringLiteral("model")),
         item("mdta/com.apple.quicktime.software", QStringLiteral("software")),
         item("itsk/%A9pub", QStringLiteral("publisher")), item("itsk/cprt", QStringLiteral("copyright")),
         item(media::ids::kQuickTimeMetadataKeywords, QStringLiteral("keywords")),
         item("uiso/dscp", QStringLiteral("description")), item("itsk/%A9dir", QStringLiteral("director")),
         item("itsk/%A9prf", QStringLiteral("performer")),
         item("mdta/com.apple.proapps.manufacturer", QStringLiteral("producer")),
         item("id3/TYER", QStringLiteral("1999")),
         item("mdta/com.apple.quicktime.creationdate", QStringLiteral("2019-05-04T10:20:30+0200"))},
        r);
    EXPECT_EQ(r.fileAblumName(), QStringLiteral("album"));
    EXPECT_EQ(r.fileArist(), QStringLiteral("artist"));
    // The artwork arrives as PNG bytes and must come out as a decoded picture, which the 5 by 5
    // size proves.
    EXPECT_EQ(r.fileImage().size(), QSize(5, 5));
    // The location text "+1.5-2.5+3/" is cut at its signs into latitude, longitude and altitude.
    // For the longitude, "-" goes to the format field and the bare 2.5 to the number.
    EXPECT_EQ(r.longtitudeFormat(), QStringLiteral("-"));
    EXPECT_DOUBLE_EQ(r.filelongtitude(), 2.5);
    EXPECT_EQ(r.fileMake(), QStringLiteral("make"));
    EXPECT_EQ(r.fileModel(), QStringLiteral("model"));
    EXPECT_EQ(r.fileSoftware(), QStringLiteral("software"));
    EXPECT_EQ(r.filePublisher(), QStringLiteral("publisher"));
    EXPECT_EQ(r.fileCopyright(), QStringLiteral("copyright"));
    EXPECT_EQ(r.fileKeyWords(), QStringLiteral("keywords"));
    EXPECT_EQ(r.fileDescription(), QStringLiteral("description"));
    EXPECT_EQ(r.fileDirector(), QStringLiteral("director"));
    EXPECT_EQ(r.fileActor(), QStringLiteral("performer"));
    // The proapps manufacturer item belongs to the producer, not to the make. It comes after the
    // make item, so by the last-wins rule a wrong mapping would have replaced "make" above.
    EXPECT_EQ(r.fileproducer(), QStringLiteral("producer"));
    EXPECT_EQ(r.fileReleasedYear(), QStringLiteral("1999"));
    // The stored text has a space for the T and carries no offset. The clock time stays 10:20:30
    // because +0200 is also Berlin's summer offset, the zone that the Mp3 date check names.
    EXPECT_EQ(r.shootDateStr(), QStringLiteral("2019-05-04 10:20:30"));
}

// Both tables get the same items, so a difference between the two records can come only from the
// tables' rows.
TEST(KeyTable, FolderScanTableLeavesOutItsRows)
{
    const media::MetadataItemList items{
        item("mdta/com.apple.quicktime.software", QStringLiteral("software")),
        item(media::ids::kCommonMake, QStringLiteral("common make")),
        item("uiso/dscp", QStringLiteral("dscp")),
        item("mdta/com.apple.proapps.manufacturer", QStringLiteral("manufacturer")),
        item(media::ids::kQuickTimeUserDataKeywords, QStringLiteral("keywords")),
    };
    IKImageItem scanned;
    MetadataKeyTable::videoFolderScan().apply(items, scanned);
    EXPECT_TRUE(scanned.fileSoftware().isNull());
    EXPECT_TRUE(scanned.fileMake().isNull());
    EXPECT_TRUE(scanned.fileDescription().isNull());
    EXPECT_TRUE(scanned.fileproducer().isNull());
    // The keyword rule holds in the folder scan too.
    EXPECT_EQ(scanned.fileKeyWords(), QStringLiteral("keywords"));

    // A fresh record is needed, because apply() keeps earlier values and a reused one would mix
    // the results of both tables.
    IKImageItem single;
    MetadataKeyTable::video().apply(items, single);
    EXPECT_EQ(single.fileSoftware(), QStringLiteral("software"));
    EXPECT_EQ(single.fileMake(), QStringLiteral("common make"));
    EXPECT_EQ(single.fileDescription(), QStringLiteral("dscp"));
    EXPECT_EQ(single.fileproducer(), QStringLiteral("manufacturer"));
}

// Undecodable picture data is handled per row: a bad itsk/covr leaves the field alone, while a bad
// id3/APIC empties it.
TEST(KeyTable, BrokenID3PictureClearsEarlierArtworkButBrokenCoverDoesNot)
{
    const QByteArray png = librarytest::pngBytes(3, 3);
    IKImageItem r;
    // Here the last item does not win: "junk" follows a good cover and the good one stays.
    MetadataKeyTable::mp3Audio().apply({item("itsk/covr", png), item("itsk/covr", QByteArray("junk"))}, r);
    EXPECT_FALSE(r.fileImage().isNull());
    // Works on the same record, which the check above proved to hold a picture, so the null image
    // afterwards must come from this call.
    MetadataKeyTable::mp3Audio().apply({item("id3/APIC", QByteArray("junk"))}, r);
    EXPECT_TRUE(r.fileImage().isNull());
}

TEST(KeyTable, Mp3TableAudioRows)
{
    IKImageItem r;
    MetadataKeyTable::mp3Audio().apply(
        {item("id3/TOPE", QStringLiteral("original artist")), item("itsk/%A9day", QStringLiteral("2006")),
         item("id3/COMM", QStringLiteral("comment")), item("itsk/%A9st3", QStringLiteral("subtitle")),
         item("id3/TPE2", QStringLiteral("band")), item("itsk/%A9lyr", QStringLiteral("lyrics")),
         item("itsk/%A9wrt", QStringLiteral("composer")), item("itsk/trkn", QStringLiteral("3/12")),
         item("id3/TRDA", QStringLiteral("2020-01-02T03:04:05Z")),
         item("id3/TPUB", QStringLiteral("publisher")), item("id3/TCOP", QStringLiteral("copyright"))},
        r);
    EXPECT_EQ(r.fileArist(), QStringLiteral("original artist"));
    EXPECT_EQ(r.fileReleasedYear(), QStringLiteral("2006"));
    EXPECT_EQ(r.fileComments(), QStringLiteral("comment"));
    EXPECT_EQ(r.fileSubTitle(), QStringLiteral("subtitle"));
    EXPECT_EQ(r.fileBand(), QStringLiteral("band"));
    EXPECT_EQ(r.fileLyrics(), QStringLiteral("lyrics")); // the words, not the lyricist
    EXPECT_EQ(r.fileComposer(), QStringLiteral("composer"));
    // The itsk/trkn text is kept in fileAlbumArist, whatever that name suggests. The audio pane
    // test fills the same field with "3/12", so moving it affects both.
    EXPECT_EQ(r.fileAlbumArist(), QStringLiteral("3/12"));
    // Z means UTC, and Berlin is one hour ahead in January, so 03:04:05 becomes 04:04:05. The
    // expected text holds only where the local zone has that offset.
    EXPECT_EQ(r.shootDateStr(), QStringLiteral("2020-01-02 04:04:05")) << "03:04:05Z in Berlin";
    EXPECT_EQ(r.filePublisher(), QStringLiteral("publisher"));
    EXPECT_EQ(r.fileCopyright(), QStringLiteral("copyright"));
}

// Two of the identifiers, id3/TYER and itsk/%A9st3, have no row in this table although the mp3
// table maps both. They must be passed over without disturbing the other items.
TEST(KeyTable, AiffTableTakesInfoYearButNotID3Year)
{
    IKImageItem r;
    MetadataKeyTable::aiffAudio().apply(
        {item("id3/TYER", QStringLiteral("1990")), item("caaf/info-title", QStringLiteral("title")),
         item("caaf/info-track%20number", QStringLiteral("7")), item("caaf/info-comments", QStringLiteral("c")),
         item("itsk/%A9st3", QStringLiteral("not in this table"))},
        r);
    // This must be checked before the second apply(), which fills the year of the same record from
    // caaf/info-year.
    EXPECT_TRUE(r.fileReleasedYear().isNull());
    EXPECT_TRUE(r.fileSubTitle().isNull());
    EXPECT_EQ(r.fileTitle(), QStringLiteral("title"));
    EXPECT_EQ(r.fileAlbumArist(), QStringLiteral("7"));
    EXPECT_EQ(r.fileComments(), QStringLiteral("c"));
    MetadataKeyTable::aiffAudio().apply({item("caaf/info-year", QStringLiteral("2006"))}, r);
    EXPECT_EQ(r.fileReleasedYear(), QStringLiteral("2006"));
}

TEST(KeyTable, NumbersAndDatesAreStoredAsText)
{
    IKImageItem r;
    // The values are integers inside the QVariant, not strings. The text fields must receive
    // "1999" and "4", without needing a text item as the source.
    MetadataKeyTable::mp3Audio().apply({item("id3/TYER", 1999), item("itsk/trkn", 4)}, r);
    EXPECT_EQ(r.fileReleasedYear(), QStringLiteral("1999"));
    EXPECT_EQ(r.fileAlbumArist(), QStringLiteral("4"));
}

} // namespace
