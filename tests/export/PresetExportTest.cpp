// Re-encoding presets: codecs, ordering of sizes, audio-only M4A.

#include "export/ExportFixtures.h"
#include "export/ExportTestSupport.h"
#include "platform/export/ExportSession.h"

#include <QFileInfo>
#include <QJsonArray>
#include <gtest/gtest.h>

using namespace tagmoor::media;
using namespace exporttest;

namespace {
// Names come back in the order ffprobe lists the streams, so comparing the whole list checks the
// codecs, their order and that there is no extra stream.
QStringList codecsOf(const QString &path)
{
    QStringList out;
    for (const QJsonValue &s : testsupport::ffprobe(path).value("streams").toArray())
        out << s.toObject().value("codec_name").toString();
    return out;
}
} // namespace

TEST(PresetExport, QualityPresetsEncodeH264AndAacWithSizesInOrder)
{
    const QString folder = freshFolder("presets");
    const QStringList presets{kPresetHighestQuality, kPresetMediumQuality, kPresetLowQuality};
    std::vector<std::unique_ptr<ExportSession>> sessions;
    for (const QString &preset : presets) {
        // Each session is kept in the vector so that it outlives this loop; nothing is waited for
        // until all three have been started.
        auto s = std::make_unique<ExportSession>(clips().fourSound(), preset);
        s->setOutputPath(folder + "/" + preset + ".mp4");
        s->setOutputFileType(OutputFileType::MPEG4);
        s->setMetadata({item("itsk", "%A9nam", preset)});
        s->exportAsynchronously({}); // run together: they share the encoder pool
        sessions.push_back(std::move(s));
    }
    QList<qint64> sizes;
    // Waiting follows the order of starting, not of finishing, so sizes[i] belongs to presets[i].
    for (auto &s : sessions) {
        ASSERT_TRUE(s->waitUntilFinished(120000));
        ASSERT_EQ(s->status(), ExportStatus::Completed) << s->error().toStdString();
        const QString out = s->outputPath();
        EXPECT_EQ(codecsOf(out), (QStringList{"h264", "aac"}));
        // The title written was the preset's own name, so a mix-up of metadata between sessions
        // running at once would show here.
        EXPECT_EQ(testsupport::exiftool(out).value("ItemList:Title").toString(), s->presetName());
        EXPECT_NEAR(formatDuration(out), 4.0, 0.1);
        sizes << QFileInfo(out).size();
    }
    EXPECT_GT(sizes[0], sizes[1]);
    EXPECT_GT(sizes[1], sizes[2]);
}

TEST(PresetExport, AppleM4AKeepsOnlyTheSound)
{
    const QString folder = freshFolder("m4a");
    ExportSession session(clips().fourSound(), kPresetAppleM4A);
    session.setOutputPath(folder + "/four.m4a");
    session.setOutputFileType(OutputFileType::AppleM4A);
    runToEnd(session);
    ASSERT_EQ(session.status(), ExportStatus::Completed) << session.error().toStdString();
    // The same clip gives h264 and aac with the quality presets; a video stream kept here would
    // add a second entry and fail the comparison.
    EXPECT_EQ(codecsOf(folder + "/four.m4a"), QStringList{"aac"});
    EXPECT_EQ(testsupport::exiftool(folder + "/four.m4a").value("QuickTime:MajorBrand").toString(),
              "Apple iTunes AAC-LC (.M4A) Audio");
    EXPECT_NEAR(formatDuration(folder + "/four.m4a"), 4.0, 0.1);
}

TEST(PresetExport, TimeRangeCutsTheExport)
{
    const QString folder = freshFolder("range");
    ExportSession session(clips().fourSound(), kPresetMediumQuality);
    session.setOutputPath(folder + "/cut.mp4");
    session.setOutputFileType(OutputFileType::MPEG4);
    // The second value is a length, not an end: start 1.0 and length 2.0 cover seconds 1 to 3,
    // hence the 2.0 expected below.
    session.setTimeRange({MediaTime::fromSeconds(1.0), MediaTime::fromSeconds(2.0)});
    runToEnd(session);
    ASSERT_EQ(session.status(), ExportStatus::Completed) << session.error().toStdString();
    // Each stream is measured by itself, because one overall duration could hide a stream that was
    // cut differently.
    EXPECT_NEAR(streamDuration(folder + "/cut.mp4", "video"), 2.0, 0.05);
    EXPECT_NEAR(streamDuration(folder + "/cut.mp4", "audio"), 2.0, 0.05);
}
