/*
 * Makes a clip and a tagged picture in temporary folders and reads both back with ffprobe and
 * exiftool, through the same helpers other tests use to prepare inputs and check outputs, so a
 * failure here explains many failures there.
 */
#include "support/TestSupport.h"

#include <QFileInfo>
#include <QJsonArray>
#include <gtest/gtest.h>

// The outside tools that judge our output must work before anything else does.
TEST(Tools, FfmpegMakesAClipThatFfprobeReads)
{
    QTemporaryDir dir;
    const QString clip = testsupport::makeClip(dir.filePath("a.mp4"));
    ASSERT_FALSE(clip.isEmpty());
    const QJsonObject probe = testsupport::ffprobe(clip);
    EXPECT_EQ(probe.value("streams").toArray().size(), 2);
}

TEST(Tools, ExiftoolReadsWhatItWrites)
{
    QTemporaryDir dir;
    const QString jpg = testsupport::makePicture(dir.filePath("p.jpg"));
    ASSERT_FALSE(jpg.isEmpty());
    ASSERT_TRUE(testsupport::exiftoolWrite(jpg, {"-Exif:Make=Tagmoor"}));
    EXPECT_EQ(testsupport::exiftool(jpg).value("IFD0:Make").toString(), "Tagmoor");
}
