// QuickTime user-data make, model and software (©mak, ©mod, ©swr), as cameras,
// ffmpeg and exiftool write them, fill the record's device fields.

#include "MediaTestUtil.h"
#include "library/MetadataKeyTable.h"
#include "platform/media/MediaAsset.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace tagmoor;
using namespace tagmoor::media;

TEST(CameraUserData, MakeModelAndSoftwareFillTheDeviceFields)
{
    QTemporaryDir dir;
    const QString byFfmpeg = testsupport::makeClip(
        dir.filePath("ffmpeg.mov"),
        {.seconds = 0.3, .width = 64, .height = 48, .audio = false,
         .extraArgs = {"-metadata", "make=Canon", "-metadata", "model=EOS R5"}});
    const QString byExiftool = testsupport::makeClip(dir.filePath("exiftool.mp4"),
                                                     {.seconds = 0.3, .width = 64, .height = 48, .audio = false, .extraArgs = {}});
    ASSERT_FALSE(byFfmpeg.isEmpty());
    ASSERT_FALSE(byExiftool.isEmpty());
    // The second clip is made without any tags, so its make, model and software come from this
    // write.
    ASSERT_TRUE(testsupport::exiftoolWrite(
        byExiftool, {"-UserData:Make=Sony", "-UserData:Model=ILCE-7M4", "-UserData:SoftwareVersion=Ver. 2.00"}));

    for (const QString &clip : {byFfmpeg, byExiftool}) {
        SCOPED_TRACE(clip.toStdString());
        // The expected values are read back with exiftool instead of being spelled out, because
        // the software text of the first clip depends on the installed ffmpeg.
        const QJsonObject ex = testsupport::exiftool(clip);
        const QString make = mediatest::exifText(ex, "UserData:Make");
        const QString model = mediatest::exifText(ex, "UserData:Model");
        const QString software = mediatest::exifText(ex, "UserData:SoftwareVersion");
        // An empty value here would let the comparisons below pass with nothing read on either
        // side.
        ASSERT_FALSE(make.isEmpty());
        ASSERT_FALSE(software.isEmpty());  // ffmpeg's own "Lavf..." for the first clip

        const auto asset = MediaAsset::open(clip);
        ASSERT_TRUE(asset->isReadable()) << asset->error().toStdString();
        IKImageItem record;
        // The full video table maps the user-data identifiers to record fields, so all three
        // values must arrive.
        library::MetadataKeyTable::video().apply(asset->metadata(), record);
        EXPECT_EQ(record.fileMake(), make);
        EXPECT_EQ(record.fileModel(), model);
        EXPECT_EQ(record.fileSoftware(), software);

        // The folder scan reads make and model from the QuickTime keys only.
        IKImageItem scanned;
        // A separate record is needed: the first one already holds the make from the full table
        // and would hide that this table leaves it out.
        library::MetadataKeyTable::videoFolderScan().apply(asset->metadata(), scanned);
        EXPECT_TRUE(scanned.fileMake().isEmpty());
    }
}
