/*
 * Checks the tag dictionary, artwork and ID3 size that AudioFile reads from an opened file. Tones
 * generated with known tags show that different containers end up under the same dictionary keys,
 * while corpus files are compared with exiftool's output or with fixed values. Opening can fail
 * with a null pointer, so the tests check the pointer before they ask for anything else. The
 * dictionary and the ID3 size are optionals, whereas missing artwork is an empty byte array.
 */
#include "MediaTestUtil.h"
#include "platform/media/AudioFile.h"
#include "support/TestSupport.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace tagmoor::media;

TEST(AudioFile, InfoDictionaryFromRiffInfoFlacCommentsId3ChunksCafAndAu)
{
    QTemporaryDir dir;
    // The accented values reveal a wrong text encoding in any of the formats. The single date tag
    // has to appear under two keys: the full "recorded date" and the "year" cut down to 2019.
    const QStringList meta = {"-metadata", "title=Tïtle", "-metadata", "artist=Ärtist", "-metadata", "album=Albüm",
                              "-metadata", "date=2019-05-04", "-metadata", "track=7", "-metadata", "copyright=(c) me",
                              "-metadata", "comment=nice"};
    // The order matters: a format that holds fewer values is checked against the first entries
    // only. For the .au file with its 4 keys these are title, artist, album and track number, so
    // new entries belong at the end.
    const QList<QPair<QString, QString>> expected = {
        {"title", "Tïtle"}, {"artist", "Ärtist"}, {"album", "Albüm"}, {"track number", "7"},
        {"year", "2019"}, {"recorded date", "2019-05-04"}, {"copyright", "(c) me"}, {"comments", "nice"}};
    struct Case { const char *file; QStringList codec; int keys; };  // keys: how many of expected the format holds
    const Case cases[] = {
        {"a.wav", {}, 8},                       // RIFF INFO
        {"b.flac", {"-c:a", "flac"}, 8},        // Vorbis comments
        {"c.aiff", {"-write_id3v2", "1"}, 8},   // ID3 chunk
        {"d.caf", {"-c:a", "alac"}, 8},         // information chunk
        {"e.au", {}, 4},                        // annotation: title, artist, album, track
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = testsupport::makeTone(dir.filePath(c.file), 0.5, c.codec + meta);
        // Stops here when the tone could not be generated, so that a failing encoder is not
        // mistaken for a reader error.
        ASSERT_FALSE(path.isEmpty());
        const auto file = AudioFile::open(path);
        ASSERT_NE(file, nullptr);
        const auto info = file->infoDictionary();
        ASSERT_TRUE(info.has_value());
        for (int i = 0; i < c.keys; ++i)
            EXPECT_EQ(info->value(expected[i].first).toString(), QString::fromUtf8(expected[i].second.toUtf8()))
                << expected[i].first.toStdString();
        // The duration is approximate by its own key, hence the tolerance of 0.1 s around the half
        // second requested.
        EXPECT_NEAR(info->value("approximate duration in seconds").toDouble(), 0.5, 0.1);
    }
}

TEST(AudioFile, CorpusDictionariesArtworkAndId3Size)
{
    REQUIRE_CORPUS();
    const auto wav = AudioFile::open(testsupport::corpus("audio/uint8we.wav"));
    ASSERT_NE(wav, nullptr);
    const QJsonObject ex = testsupport::exiftool(testsupport::corpus("audio/uint8we.wav"));
    EXPECT_EQ(wav->infoDictionary()->value("comments").toString(), ex.value("RIFF:Comment").toString());
    // exiftool writes the date with colons; the chunk holds "2003-01-30 03:28:45 UTC".
    EXPECT_EQ(wav->infoDictionary()->value("recorded date").toString().replace('-', ':'),
              ex.value("RIFF:DateCreated").toString());
    // An absent tag is an empty optional, not a size of 0.
    EXPECT_FALSE(wav->id3TagSize().has_value());
    EXPECT_TRUE(wav->albumArtwork().isEmpty());

    const auto flac = AudioFile::open(testsupport::corpus("audio/silence-44-s.flac"));
    ASSERT_NE(flac, nullptr);
    EXPECT_EQ(flac->infoDictionary()->value("title").toString(), "Silence");
    EXPECT_EQ(flac->infoDictionary()->value("track number").toString(), "02/10");
    // Two ARTIST fields: both values, joined as exiftool shows them.
    const QString artist = flac->infoDictionary()->value("artist").toString();
    EXPECT_EQ(artist.toStdString(), "piman, jzig");
    EXPECT_EQ(artist, mediatest::exifText(testsupport::exiftool(testsupport::corpus("audio/silence-44-s.flac")),
                                          "Vorbis:Artist"));
    // The artwork is the bare image file, beginning with the PNG signature, with no picture header
    // from the FLAC block in front.
    EXPECT_TRUE(flac->albumArtwork().startsWith("\x89PNG"));

    const auto tagged = AudioFile::open(testsupport::corpus("audio/duplicate_tags.wav"));
    ASSERT_NE(tagged, nullptr);
    EXPECT_TRUE(tagged->id3TagSize().has_value());

    const auto mp3 = AudioFile::open(testsupport::corpus("audio/itunes10.mp3"));
    ASSERT_NE(mp3, nullptr);
    EXPECT_TRUE(mp3->albumArtwork().startsWith("\x89PNG"));
    ASSERT_TRUE(mp3->id3TagSize().has_value());
    QFile f(testsupport::corpus("audio/itunes10.mp3"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The size is used as an offset from the start of the file, so it has to cover the whole tag
    // including its header. One byte too few or too many would miss the frame's first byte.
    f.seek(*mp3->id3TagSize());
    // The cast is needed because plain char may be signed; 0xFF would then be -1 and never equal
    // 255.
    EXPECT_EQ(uchar(f.read(1).at(0)), 0xFF) << "the ID3 tag ends where the first MPEG frame starts";
}

TEST(AudioFile, FilesWithoutTagsOrAudio)
{
    REQUIRE_CORPUS();
    const auto empty = AudioFile::open(testsupport::corpus("audio/empty.wav"));
    ASSERT_NE(empty, nullptr);
    const auto info = empty->infoDictionary();
    ASSERT_TRUE(info.has_value());  // only the duration
    EXPECT_EQ(info->keys(), QStringList{"approximate duration in seconds"});

    QTemporaryDir dir;
    // The name claims a WAV file but the content is plain text, so recognition cannot rest on the
    // extension. Closing the file first makes sure that the text is on disk when it is opened
    // again.
    QFile text(dir.filePath("notes.wav"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("just some text, not audio");
    text.close();
    EXPECT_EQ(AudioFile::open(text.fileName()), nullptr);
    // A missing file gives the same null pointer as an unrecognised one; callers cannot tell the
    // two apart by the result.
    EXPECT_EQ(AudioFile::open(dir.filePath("missing.wav")), nullptr);
}
