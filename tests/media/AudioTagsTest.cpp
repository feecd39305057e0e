/*
 * Checks that MediaAsset presents the tags of many audio formats under one common set of
 * identifiers. Corpus files are compared with exiftool's reading of the same value, and freshly
 * encoded tones with the tags that were put in. In both cases a file is opened, its metadata list
 * is searched by identifier, and the item found is compared as text or bytes. The generated files
 * are also used to check the audio track and its format description.
 */
#include "MediaTestUtil.h"
#include "platform/media/MediaAsset.h"
#include "support/TestSupport.h"

#include <QVariantMap>
#include <gtest/gtest.h>

using namespace tagmoor::media;
using mediatest::findItem;

// Audio corpus: each row an identifier of ours and exiftool's tag for the same value.
TEST(AudioTags, CorpusItemsMatchExiftool)
{
    REQUIRE_CORPUS();
    // The second column shows the mapping: Vorbis comments, APE and ASF tags are all filed under
    // ID3v2.3 frame names, so one lookup serves every one of these formats. The native text chunks
    // of AIFF and RIFF go under "caaf/info-" instead, and an AIFF file with an ID3 chunk has items
    // of both kinds. Spaces in a key are percent-encoded, as in "encoding%20application".
    mediatest::expectItemsMatchExiftool({
        {"audio/MP3.mp3", "id3/TIT2", "ID3v2_2:Title"},            // v2.2 TT2 under its v2.3 name
        {"audio/MP3.mp3", "id3/TCOM", "ID3v2_2:Composer"},
        {"audio/MP3.mp3", "id3/TYER", "ID3v2_2:Year", 4},
        {"audio/MP3.mp3", "id3/USLT", "ID3v2_2:Lyrics"},
        {"audio/itunes10.mp3", "id3/TPE2", "ID3v2_2:Band"},
        {"audio/itunes10.mp3", "id3/TRCK", "ID3v2_2:Track"},
        {"audio/duplicate_id3v2.mp3", "id3/TALB", "ID3v2_3:Album"},
        {"audio/005411.id3", "id3/TIT2", "ID3v2_4:Title"},
        {"audio/005411.id3", "id3/TYER", "ID3v2_4:RecordingTime", 4},
        {"audio/rare_frames.mp3", "id3/COMM", "ID3v2_4:Comment-xxx"},
        {"audio/AIFF.aif", "caaf/info-title", "AIFF:Name"},
        {"audio/AIFF.aif", "id3/TCOM", "ID3v2_2:Composer"},
        {"audio/AIFF.aif", "id3/TCON", "ID3v2_2:Genre"},  // "18" read as its name
        {"audio/alaw.aifc", "caaf/info-artist", "AIFF:Author"},
        {"audio/alaw.aifc", "caaf/info-copyright", "AIFF:Copyright"},
        {"audio/uint8we.wav", "caaf/info-comments", "RIFF:Comment"},
        {"audio/uint8we.wav", "caaf/info-encoding%20application", "RIFF:Software"},
        {"audio/Vorbis.ogg", "id3/TIT2", "Vorbis:Title"},
        {"audio/Vorbis.ogg", "id3/TALB", "Vorbis:Album"},
        {"audio/test.ogg", "id3/TXXX", "Vorbis:Unicodetag"},
        {"audio/FLAC.flac", "id3/TIT2", "Vorbis:Title"},
        {"audio/FLAC.flac", "id3/TCOP", "Vorbis:Copyright"},
        {"audio/silence-44-s.flac", "id3/TPE1", "Vorbis:Artist"},  // two ARTIST fields, one item
        {"audio/APE.ape", "id3/TPE1", "APE:Artist"},
        {"audio/APE.ape", "id3/TALB", "APE:Album"},
        {"audio/real_example.wma", "id3/TIT2", "ASF:Title"},
        {"audio/real_example.wma", "id3/TALB", "ASF:AlbumTitle"},
        {"audio/tagged.tta", "id3/TPE1", "ID3v2_3:Artist"},
        {"audio/Opus.opus", "id3/TSSE", "Vorbis:Encoder"},
    });
}

TEST(AudioTags, PicturesAreDictionariesWithData)
{
    REQUIRE_CORPUS();
    // The magic is the start of the image data, FF D8 for JPEG. Comparing it shows that the
    // format's own picture header has been stripped.
    struct Row { const char *file; const char *magic; };
    const Row rows[] = {
        {"audio/itunes10.mp3", "\x89PNG"},
        {"audio/005411.id3", "\xFF\xD8"},
        {"audio/silence-44-s.flac", "\x89PNG"},
        {"audio/Opus.opus", "\x89PNG"},
        {"audio/APE.ape", "\xFF\xD8"},
        {"video/ASF.wmv", "\xFF\xD8"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.file);
        const auto asset = MediaAsset::open(testsupport::corpus(r.file));
        const MetadataItem *pic = findItem(asset->metadata(), "id3/APIC");
        ASSERT_NE(pic, nullptr);
        // The value has to be a dictionary even where the container stores pictures in another
        // way, as FLAC, APE and ASF do. The next line then gets the image bytes out of it through
        // dataValue.
        EXPECT_EQ(pic->value.typeId(), QMetaType::QVariantMap);
        EXPECT_TRUE(pic->dataValue().startsWith(r.magic));
    }
}

// ffmpeg-written tags in several formats land on the identifiers the readers know.
TEST(AudioTags, GeneratedFilesMapTagsOntoKnownIdentifiers)
{
    QTemporaryDir dir;
    // A track number with a total tests that "3/12" survives as a whole, while the full date must
    // come out as the bare year under TYER.
    const QStringList meta = {"-metadata", "title=Tïtle", "-metadata", "artist=Ärtist", "-metadata", "album=Albüm",
                              "-metadata", "date=2019-05-04", "-metadata", "track=3/12", "-metadata", "composer=Cömposer"};
    struct Case { const char *file; QStringList codec; };
    // ID3 is written in versions 2.3 and 2.4 because they differ: 2.4 replaced TYER with TDRC, yet
    // both files must offer the year under TYER. The other rows reach the same identifiers from
    // Vorbis comments, APE tags and an ID3 chunk inside AIFF.
    const Case cases[] = {
        {"a.mp3", {"-c:a", "libmp3lame", "-id3v2_version", "3"}},
        {"b.mp3", {"-c:a", "libmp3lame", "-id3v2_version", "4"}},
        {"c.ogg", {"-c:a", "libvorbis"}},
        {"d.opus", {"-c:a", "libopus"}},
        {"e.flac", {"-c:a", "flac"}},
        {"f.aiff", {"-write_id3v2", "1"}},
        {"g.wv", {"-c:a", "wavpack"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = testsupport::makeTone(dir.filePath(c.file), 0.5, c.codec + meta);
        ASSERT_FALSE(path.isEmpty());
        const auto asset = MediaAsset::open(path);
        const MetadataItemList &items = asset->metadata();
        // On failure the message lists the identifiers that were found, which shows whether the
        // tag is missing or was filed under another name.
        ASSERT_NE(findItem(items, "id3/TIT2"), nullptr) << mediatest::identifiers(items).join(' ').toStdString();
        EXPECT_EQ(findItem(items, "id3/TIT2")->stringValue(), QString::fromUtf8("Tïtle"));
        EXPECT_EQ(findItem(items, "id3/TPE1")->stringValue(), QString::fromUtf8("Ärtist"));
        EXPECT_EQ(findItem(items, "id3/TALB")->stringValue(), QString::fromUtf8("Albüm"));
        EXPECT_EQ(findItem(items, "id3/TYER")->stringValue(), "2019");
        EXPECT_EQ(findItem(items, "id3/TRCK")->stringValue(), "3/12");
        EXPECT_EQ(findItem(items, "id3/TCOM")->stringValue(), QString::fromUtf8("Cömposer"));
        // Exactly one audio track is required before first() is called below, since that call is
        // not allowed on an empty list.
        ASSERT_EQ(asset->tracksWithMediaType(MediaType::Audio).size(), 1);
        // Opus always decodes at 48 kHz.
        EXPECT_EQ(asset->tracksWithMediaType(MediaType::Audio).first().formatDescriptions.value(0).sampleRate,
                  QString(c.file).endsWith(".opus") ? 48000 : 44100);
    }
}

TEST(AudioTags, CafInformationBecomesAudioFileItems)
{
    QTemporaryDir dir;
    // CAF keeps its tags in an information chunk of key and value pairs. These keep their own keys
    // under "caaf/info-" and are not turned into ID3 names, so "track" is found as "track number"
    // with its space encoded as %20.
    const QString path = testsupport::makeTone(dir.filePath("t.caf"), 0.5,
                                               {"-c:a", "alac", "-metadata", "title=Caf Title", "-metadata", "track=4"});
    ASSERT_FALSE(path.isEmpty());
    const auto asset = MediaAsset::open(path);
    ASSERT_TRUE(asset->isReadable());
    ASSERT_NE(findItem(asset->metadata(), "caaf/info-title"), nullptr);
    EXPECT_EQ(findItem(asset->metadata(), "caaf/info-title")->stringValue(), "Caf Title");
    EXPECT_EQ(findItem(asset->metadata(), "caaf/info-track%20number")->stringValue(), "4");
    const QList<MediaTrack> audio = asset->tracksWithMediaType(MediaType::Audio);
    ASSERT_EQ(audio.size(), 1);
    EXPECT_EQ(audio.first().formatDescriptions.value(0).mediaSubType, "alac");
    // An Apple Lossless packet holds 4096 frames by default. The value has to come from the file's
    // description, as later code divides the sample rate by it.
    EXPECT_EQ(audio.first().formatDescriptions.value(0).framesPerPacket, 4096);
}
