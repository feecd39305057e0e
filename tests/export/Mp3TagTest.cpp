// MP3 tags through id3lib, read back by TagLib and exiftool.

#include "export/ExportFixtures.h"
#include "export/ExportTestSupport.h"
#include "platform/export/Id3AudioSpan.h"
#include "platform/export/Mp3TagWriter.h"

#include <QFileInfo>
#include <fcntl.h>
#include <id3/tag.h>
#include <unistd.h>

#include <QFile>
#include <gtest/gtest.h>
#include <taglib/attachedpictureframe.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>

using namespace tagmoor::media;
using namespace exporttest;

namespace {

QString frameText(TagLib::ID3v2::Tag *tag, const char *id)
{
    const TagLib::ID3v2::FrameList frames = tag->frameListMap()[id];
    // to8Bit(true) asks for UTF-8, the encoding fromStdString expects; the default Latin-1 would
    // lose the Japanese characters.
    return frames.isEmpty() ? QStringLiteral("<none>") : QString::fromStdString(frames.front()->toString().to8Bit(true));
}

} // namespace

TEST(Mp3Tag, WritesOneId3v23TagWithUtf16TextEveryReaderDecodes)
{
    const QString folder = freshFolder("mp3");
    // The source brings an ID3v1 tag, a genre and an old title, none of which may show up in the
    // copy. Without them the checks for absent tags would pass on any output.
    const QString source = testsupport::makeTone(folder + "/rare_frames.mp3", 1.0,
                                                 {"-write_id3v1", "1", "-metadata", "genre=Rock", "-metadata", "title=Old"});
    const QString output = folder + "/out.mp3";
    // The text mixes an accented letter, a dash and Japanese, so no Latin-1 frame can hold it.
    const QString text = QStringLiteral("Café – 東京");
    Mp3TagRequest request;
    // Publisher gets a null text on purpose: it must come out as an empty TPUB frame, not as a
    // missing one.
    request.frames = {{Id3Frame::Title, text},         {Id3Frame::Artist, QStringLiteral("Ärtist")},
                      {Id3Frame::RecordingDates, QStringLiteral("2001:02:03 04:05:06")},
                      {Id3Frame::Comment, text},       {Id3Frame::Lyricist, QStringLiteral("Lyricist")},
                      {Id3Frame::Publisher, QString()}};
    // The picture goes into the parent folder, so the exact listing of this folder below has only
    // the source and the output to name.
    QFile art(testsupport::makePicture(folder + "/../art.jpg", 8, 8));
    ASSERT_TRUE(art.open(QIODevice::ReadOnly));
    request.picture = art.readAll();
    const QString before = QString::fromLatin1(QFile(source).exists() ? "" : "x");
    const Mp3TagResult result = writeMp3Copy(source, output, request);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(filesIn(folder), (QStringList{"out.mp3", "rare_frames.mp3"}));

    TagLib::MPEG::File file(QFile::encodeName(output).constData());
    ASSERT_TRUE(file.isValid());
    EXPECT_FALSE(file.hasID3v1Tag());
    ASSERT_TRUE(file.hasID3v2Tag());
    TagLib::ID3v2::Tag *tag = file.ID3v2Tag();
    EXPECT_EQ(tag->header()->majorVersion(), 3u);
    EXPECT_EQ(frameText(tag, "TIT2"), text);
    EXPECT_EQ(frameText(tag, "TPE1"), QStringLiteral("Ärtist"));
    EXPECT_EQ(frameText(tag, "COMM"), text);
    EXPECT_EQ(frameText(tag, "TEXT"), QStringLiteral("Lyricist"));
    EXPECT_EQ(frameText(tag, "TPUB"), QString()); // an empty text is still a valid frame
    EXPECT_EQ(frameText(tag, "TCON"), QStringLiteral("<none>")); // the source's genre is gone
    EXPECT_EQ(tag->frameListMap()["APIC"].size(), 1u);
    // The sum accepts the date under either frame id, but fails when it is missing or stored
    // twice.
    EXPECT_EQ(tag->frameListMap()["TRDA"].size() + tag->frameListMap()["TDRC"].size(), 1u);

    const QJsonObject tags = testsupport::exiftool(output);
    EXPECT_FALSE(tags.contains("ExifTool:Warning")) << tags.value("ExifTool:Warning").toString().toStdString();
    // libavformat rejects a UTF-16 string without byte-order mark.
    const auto strict = testsupport::run("ffprobe", {"-v", "warning", output});
    EXPECT_FALSE(strict.err.contains("BOM")) << strict.err.toStdString();
    EXPECT_FALSE(strict.err.contains("skip")) << strict.err.toStdString();
    // The key's group names the tag version, so these lookups would also miss a title written in
    // another ID3v2 version.
    EXPECT_EQ(tags.value("ID3v2_3:Title").toString(), text);
    EXPECT_EQ(tags.value("ID3v2_3:Comment").toString(), text);
    EXPECT_EQ(tags.value("ID3v2_3:RecordingDates").toString(), QStringLiteral("2001:02:03 04:05:06"));
    EXPECT_EQ(tags.value("ID3v2_3:PictureType").toString(), QStringLiteral("Front Cover"));
    EXPECT_FALSE(tags.contains("ID3v1:Title"));
    EXPECT_EQ(packetHashes(source), packetHashes(output));
    EXPECT_EQ(before, QString()); // the source stays
}

TEST(Mp3Tag, AMissingSourceLeavesNoOutput)
{
    const QString folder = freshFolder("mp3missing");
    const Mp3TagResult result = writeMp3Copy(folder + "/none.mp3", folder + "/out.mp3", {});
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.error.isEmpty());
    // An empty listing rules out a leftover temporary file as well as out.mp3.
    EXPECT_TRUE(filesIn(folder).isEmpty());
}

// A source tag that cannot be read would lose all its frames in the copy: such a
// save fails with the reason and leaves nothing.
TEST(Mp3Tag, AnUnreadableSourceTagFailsTheCarryingSave)
{
    const QString folder = freshFolder("mp3unreadable");
    const QString tone = testsupport::makeTone(folder + "/tone.mp3", 0.5, {});
    QFile toneFile(tone);
    ASSERT_TRUE(toneFile.open(QIODevice::ReadOnly));
    const QByteArray audio = toneFile.readAll();
    // A v2.2 frame: a three-letter id, a three-byte size of 5, then an encoding byte and the four
    // letters of "Old!". That makes 11 bytes, given explicitly because a plain literal would end
    // at the first zero.
    const QByteArray frame = QByteArray("TT2\0\0\x05\0Old!", 11);
    // Tag sizes hold seven bits per byte. The first header announces 0x0b = 11 bytes, exactly the
    // frame that follows, so only its compression flag stands in the way. The second announces
    // four times 0x7f, which is 268435455 bytes.
    const struct {
        const char *name;
        QByteArray header;
    } cases[] = {
        {"compressed v2.2", QByteArray("ID3\x02\0\x40\0\0\0\x0b", 10)},
        {"over the size cap", QByteArray("ID3\x03\0\0\x7f\x7f\x7f\x7f", 10)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString source = folder + "/source.mp3";
        QFile out(source);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(c.header + frame + audio);
        // Closing flushes the buffered bytes; writeMp3Copy opens the path by itself and could
        // otherwise see a shortened file.
        out.close();
        Mp3TagRequest request;
        // Only the artist is requested, so the old title could reach the output only by being
        // carried over from the source tag.
        request.carryOver = true;
        request.frames = {{Id3Frame::Artist, QStringLiteral("New")}};
        const Mp3TagResult result = writeMp3Copy(source, folder + "/out.mp3", request);
        EXPECT_FALSE(result.ok);
        EXPECT_TRUE(result.error.contains(QStringLiteral("tag"))) << result.error.toStdString();
        EXPECT_FALSE(QFileInfo::exists(folder + "/out.mp3"));
    }
}

// The audio between the tags, found reading through the buffered reader, is where
// id3lib finds it reading the file itself: corpus files with stacked, broken and
// trailing tags, and a made file with ID3v2, Lyrics3 v2 and ID3v1 around the audio.
TEST(Mp3Tag, AudioSpanAgreesWithId3libReadingTheFile)
{
    const QString folder = freshFolder("mp3span");
    const QString made = testsupport::makeTone(folder + "/made.mp3", 0.5, {"-metadata", "title=T"});
    {
        // The inner scope closes the file, so both appended tags are on disk before the loop reads
        // it.
        QFile file(made);
        ASSERT_TRUE(file.open(QIODevice::Append));
        // The Lyrics3 size covers the start marker and the fields: 11 + 8 + 2 = 21, written as
        // "000021". The size digits and the end marker are not counted.
        const QByteArray lyrics = QByteArray("LYRICSBEGIN") + "IND00002" + "11";
        file.write(lyrics + QByteArray::number(lyrics.size()).rightJustified(6, '0') + "LYRICS200");
        // An ID3v1 tag is 3 + 125 = 128 bytes and is looked for at the very end of a file, so it
        // has to be appended last.
        file.write(QByteArray("TAG").append(QByteArray(125, '\0')));
    }
    QStringList files{made};
    for (const char *name : {"audio/MP3.mp3", "audio/ape-id3v1.mp3", "audio/duplicate_id3v2.mp3", "audio/id3v22-tda.mp3",
                             "audio/itunes10.mp3", "bad/garbage.mp3", "bad/excessive_alloc.mp3", "bad/w000.mp3"})
        files << testsupport::corpus(QString::fromLatin1(name));
    for (const QString &path : files) {
        SCOPED_TRACE(path.toStdString());
        ID3_Tag byName;
        byName.Link(QFile::encodeName(path).constData(), ID3TT_ALL);
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        const quint64 size = quint64(QFileInfo(path).size());
        const Id3AudioSpan span = id3AudioSpan(fd, size);
        ::close(fd);
        EXPECT_EQ(span.start, byName.GetPrependedBytes());
        // id3lib reports only the bytes before and after the audio, so the span's length is
        // checked through the sum, which must reach the file's end exactly.
        EXPECT_EQ(span.start + span.length + byName.GetAppendedBytes(), size);
        if (path == made) {
            // Lyrics3 takes 21 + 6 + 9 = 36 bytes here and ID3v1 another 128, 164 together;
            // finding ID3v1 alone would stop at 128.
            EXPECT_GT(byName.GetAppendedBytes(), 128u); // both trailing tags seen
        }
    }
}
