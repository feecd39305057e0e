// A save that replaces an earlier output of the same name, run as the real
// program: the new output is whole and differs from its source only in the
// edited field, and a save that fails part way through its copy leaves the
// earlier output as it was, with nothing else in the storage folder.
#include "writers/OutsideReaders.h"

#include "support/CliRunner.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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

} // namespace

TEST(ReplacingSave, TheEarlierOutputIsReplacedWholeOrKept)
{
    QTemporaryDir home, dir;
    testsupport::ClipOptions options;
    options.seconds = 4;
    options.width = 640;
    options.height = 480;
    options.audio = false;
    options.videoCodec = QStringLiteral("mpeg4");
    options.extraArgs = {"-b:v", "8M", "-metadata", "title=Old"};
    const QString clip = testsupport::makeClip(dir.filePath(QStringLiteral("clip.mp4")), options);
    ASSERT_FALSE(clip.isEmpty());
    ASSERT_GT(QFileInfo(clip).size(), 2 << 20) << "large enough for the copy's reserved blocks";
    const QString storage = dir.filePath(QStringLiteral("storage"));
    const QString output = storage + QStringLiteral("/clip.mp4");
    const auto save = [&](const QString &title) {
        return QStringList{QStringLiteral("--storage"), storage, QStringLiteral("save"), QStringLiteral("--set"),
                           QStringLiteral("title=") + title, clip};
    };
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
