// A save that replaces an earlier output of the same name, run as the real
// program: the new output is whole and differs from its source only in the
// edited field, and a save that fails part way through its copy, or is killed
// at any moment, leaves a whole file under the output's name and nothing else
// (once start-up cleanup has run) in the storage folder.
#include "writers/OutsideReaders.h"

#include "support/CliRunner.h"
#include "support/TestSupport.h"
#include "platform/export/TemporaryOutput.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>

using namespace writertest;

namespace {

constexpr int kExitFailures = 4;

QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

QString streamsOf(const QString &path)
{
    return QString::fromUtf8(testsupport::run(QStringLiteral("ffprobe"),
                                              {QStringLiteral("-v"), QStringLiteral("error"),
                                               QStringLiteral("-show_entries"),
                                               QStringLiteral("stream=codec_name,duration_ts,nb_frames"),
                                               QStringLiteral("-of"), QStringLiteral("compact"), path})
                                 .out);
}

class ReplacingSave : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testsupport::ClipOptions options;
        options.seconds = 4;
        options.width = 640;
        options.height = 480;
        options.audio = false;
        options.videoCodec = QStringLiteral("mpeg4");
        options.extraArgs = {"-b:v", "8M", "-metadata", "title=Old"};
        clip = testsupport::makeClip(dir.filePath(QStringLiteral("clip.mp4")), options);
        ASSERT_FALSE(clip.isEmpty());
        ASSERT_GT(QFileInfo(clip).size(), 2 << 20) << "large enough for the copy's reserved blocks";
        storage = dir.filePath(QStringLiteral("storage"));
        output = storage + QStringLiteral("/clip.mp4");
    }

    QStringList save(const QString &title) const
    {
        return {QStringLiteral("--storage"), storage, QStringLiteral("save"), QStringLiteral("--set"),
                QStringLiteral("title=") + title, clip};
    }

    QTemporaryDir home, dir;
    QString clip, storage, output;
};

} // namespace

TEST_F(ReplacingSave, TheEarlierOutputIsReplacedWholeOrKept)
{
    const QMap<QString, QString> source = metadataOf(clip);
    const QString sourceStreams = streamsOf(clip);

    testsupport::CliRun run = testsupport::runCli(home, save(QStringLiteral("First")));
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    run = testsupport::runCli(home, save(QStringLiteral("Second")));
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_EQ(changedTags(source, metadataOf(output)), QStringList{QStringLiteral("ItemList:Title")});
    EXPECT_EQ(metadataOf(output).value(QStringLiteral("ItemList:Title")), QStringLiteral("Second"));
    EXPECT_EQ(streamsOf(output), sourceStreams) << "every frame is there";
    EXPECT_EQ(entriesOf(storage), QStringList{QStringLiteral("clip.mp4")}) << "the replaced file is gone";

    // The third save's copy hits a file size limit half way.
    const QString kept = testsupport::sha256(output);
    run = testsupport::runCliWithFileSizeLimit(home, QFileInfo(clip).size() / 2, save(QStringLiteral("Third")));
    EXPECT_EQ(run.code, kExitFailures) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("not written: ") + clip) && run.err.contains(QStringLiteral("File too large")))
        << "names the file and the reason: " << run.err.toStdString();
    EXPECT_EQ(testsupport::sha256(output), kept) << "the earlier output stays as it was";
    EXPECT_EQ(entriesOf(storage), QStringList{QStringLiteral("clip.mp4")}) << "no temporary left";
}

// Killed (SIGKILL) at moments spread over a replacing save: before the copy,
// during it, around the exchange of names and the removal of the replaced file.
TEST_F(ReplacingSave, AKilledSaveLeavesOneWholeFileUnderTheName)
{
    QElapsedTimer timer;
    timer.start();
    ASSERT_EQ(testsupport::runCli(home, save(QStringLiteral("Earlier"))).code, 0);
    // The moments follow this machine's and build's speed: 50 steps up to twice a whole save.
    const int whole = int(std::max<qint64>(timer.elapsed(), 50));
    const QString earlier = testsupport::sha256(output);
    const QString sourceStreams = streamsOf(clip);
    for (int ms = whole / 10; ms <= 2 * whole; ms += std::max(1, whole / 25)) {
        SCOPED_TRACE(ms);
        const QString before = testsupport::sha256(output);
        testsupport::runCliKilledAfter(home, ms, save(QStringLiteral("Later")));
        tagmoor::media::removeStaleTemporaries(storage);
        EXPECT_EQ(entriesOf(storage).join(QLatin1Char(' ')), QStringLiteral("clip.mp4"));
        const QString now = testsupport::sha256(output);
        if (now == before)
            continue;
        EXPECT_EQ(metadataOf(output).value(QStringLiteral("ItemList:Title")), QStringLiteral("Later"));
        EXPECT_EQ(streamsOf(output), sourceStreams);
    }
    EXPECT_NE(testsupport::sha256(output), earlier) << "the later runs completed";
}
