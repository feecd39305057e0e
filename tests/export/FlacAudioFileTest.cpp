// The audio file services' set side on FLAC: dictionary and artwork read back by the reader.

#include "export/ExportFixtures.h"
#include "export/ExportTestSupport.h"
#include "platform/export/FlacAudioFile.h"
#include "platform/export/ItemValue.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace tagmoor::media;
using namespace exporttest;

// Checks that tags and artwork set through AudioFile on a FLAC file survive a save and a fresh
// open. A corpus file is copied into an empty folder, opened ReadWrite and edited; once that
// object is gone, the path is opened again and compared with what exiftool reads on its own.
// Packet hashes taken before and after show that the audio did not change. A WAV clip covers the
// refusal to write, and a table of cases covers how the recorded date and the year depend on each
// other.
TEST(FlacAudioFile, DictionaryAndArtworkReadBackUnderTheSameKeys)
{
    REQUIRE_CORPUS();
    installAudioFileWriters();
    const QString folder = freshFolder("flac");
    const QString path = testsupport::copyCorpus("audio/silence-44-s.flac", folder);
    const QString before = packetHashes(path);
    {
        // The inner scope destroys the writing object before the path is opened again, so nothing
        // checked below can be answered from its memory.
        std::unique_ptr<AudioFile> file = AudioFile::open(path, AudioFile::ReadWrite);
        ASSERT_TRUE(file);
        std::optional<QVariantMap> info = file->infoDictionary();
        // The map starts as the file's own dictionary, so keys not changed here, such as artist,
        // are handed back as they were read.
        QVariantMap dict = info.value_or(QVariantMap());
        dict.insert("title", QStringLiteral("Café – 東京"));
        dict.insert("comments", QStringLiteral("Kommentar"));
        dict.insert("recorded date", QStringLiteral("2019:05:04 10:20:30"));
        dict.insert("lyricist", QStringLiteral("Lyricist"));
        dict.insert("subtitle", QStringLiteral("Sub"));
        dict.insert("album", QString()); // emptied: the field goes
        EXPECT_TRUE(file->setInfoDictionary(dict));
        // The picture goes one level up, so it does not count in the folder listing at the end.
        const QString tiff = testsupport::makePicture(folder + "/../cover.tiff", 20, 10);
        QFile art(tiff);
        ASSERT_TRUE(art.open(QIODevice::ReadOnly));
        // TIFF bytes go in, and PNG is expected back from the reader and from exiftool, so setting
        // artwork converts the picture.
        EXPECT_TRUE(file->setAlbumArtwork(art.readAll()));
    }
    std::unique_ptr<AudioFile> reread = AudioFile::open(path);
    ASSERT_TRUE(reread);
    const QVariantMap dict = reread->infoDictionary().value_or(QVariantMap());
    EXPECT_EQ(dict.value("title").toString(), QStringLiteral("Café – 東京"));
    EXPECT_EQ(dict.value("comments").toString(), "Kommentar");
    EXPECT_EQ(dict.value("recorded date").toString(), "2019:05:04 10:20:30");
    // The map handed back still held the year 2004, derived from the old DATE. 2019 is expected
    // all the same: a derived year that nobody changed must not be written as YEAR, or it would
    // contradict the new date.
    EXPECT_EQ(dict.value("year").toString(), "2019");
    EXPECT_EQ(dict.value("lyricist").toString(), "Lyricist");
    EXPECT_EQ(dict.value("subtitle").toString(), "Sub");
    EXPECT_FALSE(dict.contains("album"));
    EXPECT_TRUE(dict.contains("artist")); // untouched keys stay
    EXPECT_EQ(pictureFormat(reread->albumArtwork()), PictureFormat::Png);

    const QJsonObject tags = testsupport::exiftool(path);
    EXPECT_EQ(tags.value("Vorbis:Title").toString(), QStringLiteral("Café – 東京"));
    EXPECT_EQ(tags.value("FLAC:PictureMIMEType").toString(), "image/png");
    EXPECT_EQ(tags.value("FLAC:PictureWidth").toInt(), 20);
    EXPECT_EQ(packetHashes(path), before);
    // A temporary file left behind by the save would show up here.
    EXPECT_EQ(filesIn(folder), QStringList{"silence-44-s.flac"});
}

TEST(FlacAudioFile, OtherFormatsOpenReadOnlyAndRefuseToWrite)
{
    installAudioFileWriters();
    // Asking for ReadWrite does not make the open fail; the refusal comes from the setter, which
    // returns false.
    std::unique_ptr<AudioFile> file = AudioFile::open(clips().wav(), AudioFile::ReadWrite);
    ASSERT_TRUE(file);
    EXPECT_FALSE(file->setInfoDictionary({{"title", "x"}}));
    EXPECT_FALSE(openWritableFlac(clips().wav()));
}

// "recorded date" is DATE and "year" is YEAR; a file with DATE alone reads its year from it.
TEST(FlacAudioFile, RecordedDateAndYearRoundTripOnTheirOwn)
{
    REQUIRE_CORPUS();
    installAudioFileWriters();
    struct Case {
        const char *name;
        QVariantMap changes;
        QString recordedDate, year;  // read back; empty: absent
        QString vorbisDate, vorbisYear;  // exiftool; empty: absent
    };
    // The corpus file has DATE=2004 and no YEAR.
    const Case cases[] = {
        {"both", {{"recorded date", "2019:05:04 10:20:30"}, {"year", "2017"}},
         "2019:05:04 10:20:30", "2017", "2019:05:04 10:20:30", "2017"},
        {"year only", {{"year", "1999"}}, "2004", "1999", "2004", "1999"},
        {"date only, year follows", {{"recorded date", "2021-06-07"}}, "2021-06-07", "2021", "2021-06-07", ""},
        // Vorbis comments hold no empty YEAR: without one the year comes from DATE again.
        {"year emptied", {{"year", ""}}, "2004", "2004", "2004", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = freshFolder("flac-dates");
        const QString path = testsupport::copyCorpus("audio/silence-44-s.flac", folder);
        {
            std::unique_ptr<AudioFile> file = AudioFile::open(path, AudioFile::ReadWrite);
            ASSERT_TRUE(file);
            QVariantMap dict = file->infoDictionary().value_or(QVariantMap());
            // The expected values below build on this state: both keys read 2004, the year being
            // taken from DATE.
            ASSERT_EQ(dict.value("recorded date").toString(), "2004");
            ASSERT_EQ(dict.value("year").toString(), "2004");
            // In the "date only" case the year 2004 goes back in unchanged, yet 2021 must come
            // out, the leading part of 2021-06-07.
            for (auto it = c.changes.cbegin(); it != c.changes.cend(); ++it)
                dict.insert(it.key(), it.value());
            ASSERT_TRUE(file->setInfoDictionary(dict));
        }
        const QVariantMap dict = AudioFile::open(path)->infoDictionary().value_or(QVariantMap());
        EXPECT_EQ(dict.value("recorded date").toString(), c.recordedDate);
        // toString gives an empty string for a missing key and for an empty value alike, so
        // absence is checked separately.
        EXPECT_EQ(dict.contains("year"), !c.year.isEmpty());
        EXPECT_EQ(dict.value("year").toString(), c.year);

        const QJsonObject tags = testsupport::exiftool(path);
        // exiftool can deliver 2004 as a JSON number, for which QJsonValue::toString returns an
        // empty string; the way through QVariant gives text for both forms.
        EXPECT_EQ(tags.value("Vorbis:Date").toVariant().toString(), c.vorbisDate);
        EXPECT_EQ(tags.value("Vorbis:Year").toVariant().toString(), c.vorbisYear);
    }
}
