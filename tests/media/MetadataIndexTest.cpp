/*
 * Checks the attributes that MetadataIndex::system() reports for a path. Most inputs are made in a
 * temporary directory, so their size, length and tags are known beforehand; the creation date
 * comes from a corpus file. Besides good media, the tests cover a file that cannot be probed, one
 * that does not exist, and names that do not tell the type.
 */
#include "platform/media/MetadataIndex.h"
#include "support/TestSupport.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace tagmoor::media;

TEST(MetadataIndex, ProbedAttributesOfVideoAndAudio)
{
    QTemporaryDir dir;
    const QString mp4 = testsupport::makeClip(dir.filePath("clip.mp4"), {.seconds = 1, .width = 320, .height = 240,
                                                                           .extraArgs = {"-metadata", "album=Holidays"}});
    const QString mp3 = testsupport::makeTone(dir.filePath("tone.mp3"), 1.0,
                                              {"-ac", "2", "-b:a", "128k", "-metadata", "album=Songs", "-metadata", "date=2018"});
    ASSERT_FALSE(mp4.isEmpty());
    ASSERT_FALSE(mp3.isEmpty());

    const auto v = MetadataIndex::system().item(mp4);
    ASSERT_TRUE(v.has_value());
    EXPECT_EQ(v->kind, "MPEG-4 video");
    EXPECT_EQ(v->displayName, "clip.mp4");
    EXPECT_EQ(v->fsSize, QFileInfo(mp4).size());
    // The attributes are optionals: value_or(0) turns a missing duration into a failed comparison
    // instead of an access to an empty optional.
    EXPECT_NEAR(v->durationSeconds.value_or(0), 1.0, 0.1);
    EXPECT_EQ(v->pixelWidth, 320);
    EXPECT_EQ(v->pixelHeight, 240);
    EXPECT_EQ(v->audioSampleRate, 44100);
    EXPECT_EQ(v->album, "Holidays");

    const auto a = MetadataIndex::system().item(mp3);
    ASSERT_TRUE(a.has_value());
    EXPECT_EQ(a->kind, "MP3 audio");
    EXPECT_EQ(a->audioChannelCount, 2);
    // The rate may differ a little from the 128k asked of the encoder; 126000 to 130000 is
    // accepted.
    EXPECT_NEAR(double(a->audioBitRate.value_or(0)), 128000, 2000);
    EXPECT_EQ(a->album, "Songs");
    EXPECT_EQ(a->recordingYear, 2018);
    // An attribute that does not apply is empty, not zero.
    EXPECT_FALSE(a->pixelWidth.has_value());
}

TEST(MetadataIndex, UnprobeableFileStillHasKindNameAndSize)
{
    QTemporaryDir dir;
    QFile junk(dir.filePath("broken.mp4"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // A thousand equal bytes hold no container, so only what the name and the file system tell can
    // be reported.
    junk.write(QByteArray(1000, '\x5A'));
    junk.close();
    const auto item = MetadataIndex::system().item(junk.fileName());
    ASSERT_TRUE(item.has_value());
    EXPECT_TRUE(item->kind.has_value());
    EXPECT_EQ(item->displayName, "broken.mp4");
    EXPECT_EQ(item->fsSize, 1000);
    EXPECT_FALSE(item->durationSeconds.has_value());
    // A missing file gives no item at all, unlike the unprobeable one, which gives an item with
    // empty media attributes.
    EXPECT_FALSE(MetadataIndex::system().item(dir.filePath("missing.mp4")).has_value());
}

TEST(MetadataIndex, ContentCreationDateFromTheContainer)
{
    REQUIRE_CORPUS();
    const auto item = MetadataIndex::system().item(testsupport::corpus("video/with-gps.mov"));
    ASSERT_TRUE(item.has_value());
    ASSERT_TRUE(item->contentCreationDate.has_value());
    // Both sides are in UTC, so the result does not depend on the time zone of the machine.
    EXPECT_EQ(item->contentCreationDate->toUTC(), QDateTime(QDate(2019, 7, 24), QTime(8, 25, 40), Qt::UTC));
}

TEST(MetadataIndex, KindFromTheContentWhereTheNameLeavesItOpen)
{
    QTemporaryDir dir;
    const QString mp3 = testsupport::makeTone(dir.filePath("tone.mp3"), 0.5);
    ASSERT_FALSE(mp3.isEmpty());
    // Neither name has an extension, so the kind can only come from the bytes.
    for (const char *name : {"no-extension", "TONE"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(QFile::copy(mp3, dir.filePath(name)));
        const auto item = MetadataIndex::system().item(dir.filePath(name));
        ASSERT_TRUE(item.has_value());
        EXPECT_EQ(item->kind, "MP3 audio");
    }
}
