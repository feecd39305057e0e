// The controller's writing and video-tool commands, driven headless as the
// front ends drive them: import, select rows, edit the pane, run the command.
#include "CommandFixture.h"

#include "support/TestSupport.h"
#include "videotools/VideoTools.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMutex>

using namespace tagmoor;
using videotools::VideoTool;
using videotools::VideoToolRun;

namespace {

using AppDelegateCommandsTest = CommandFixture;

QString tagValue(const QJsonObject &tags, const QString &name)
{
    for (auto it = tags.begin(); it != tags.end(); ++it)
        if (it.key().endsWith(QLatin1Char(':') + name))
            return it.value().toString();
    return {};
}

} // namespace

TEST_F(AppDelegateCommandsTest, SaveWritesThePaneEditsAndFollowsTheStorageFolder)
{
    const QString sourceHash = testsupport::sha256(clip);
    std::unique_ptr<AppDelegate> app = launch();
    QMutex mutex;
    QStringList announced;
    app->setOutputWrittenHandler([&](const QString &path) {
        QMutexLocker lock(&mutex);
        announced << path;
    });
    const QList<int> rows = importAll(*app, {clip});
    ASSERT_EQ(rows.size(), 1);
    app->tableViewSelectionDidChange(0);
    ASSERT_EQ(app->media().shownPane(), library::PaneKind::Video);
    // Typing a title: editing begins (flag), the field gets the text.
    app->editState().basicInfoChange = true;
    app->media().videoPane().title = QStringLiteral("Hello");

    app->SaveMeidaFileChangesAction(rows);
    app->waitForWrites();
    const QString output = storage() + QStringLiteral("/clip.mov");
    ASSERT_EQ(app->writtenOutputs(), QStringList{output});
    EXPECT_EQ(tagValue(testsupport::exiftool(output), QStringLiteral("Title")), QStringLiteral("Hello"));
    EXPECT_EQ(testsupport::sha256(clip), sourceHash);
    EXPECT_EQ(services.viewer.requests(), QStringList{QStringLiteral("reveal: ") + output});
    EXPECT_EQ(services.viewer.revealRoots(), QStringList{storage()});
    {
        QMutexLocker lock(&mutex);
        EXPECT_EQ(announced, QStringList{output});
    }

    // A new storage folder: the next command writes there and reveals rooted there.
    const QString other = home.path() + QStringLiteral("/other");
    QDir().mkpath(other);
    app->preferences().setStoragelocation(other);
    services.viewer.clear();
    EXPECT_TRUE(app->ExportSelectedItemAllmetadataAction());
    app->waitForWrites();
    EXPECT_EQ(app->writtenOutputs(), QStringList{other + QStringLiteral("/metadata.plist")});
    EXPECT_EQ(services.viewer.revealRoots(), QStringList{other});
}

TEST_F(AppDelegateCommandsTest, ReloadAsksForThePropertyListAndWritesOnlyWhatItReads)
{
    std::unique_ptr<AppDelegate> app = launch();
    const QList<int> rows = importAll(*app, {clip});
    app->tableViewSelectionDidChange(0);

    // Cancelled panel: nothing written.
    app->ReloadMetaDataPlistAction(rows);
    ASSERT_EQ(services.alerts.panels().size(), 1);
    const OpenPanelRequest &panel = services.alerts.panels().first();
    EXPECT_EQ(panel.title, QStringLiteral("Please select extracted metadata plist to reload."));
    EXPECT_TRUE(panel.chooseFiles);
    EXPECT_FALSE(panel.chooseFolders);
    EXPECT_FALSE(panel.multipleSelection);
    // A file that is no property list: nothing written either.
    EXPECT_FALSE(app->openPanelDidEnd16(rows, clip));
    app->waitForWrites();
    EXPECT_TRUE(app->writtenOutputs().isEmpty());

    // The exported list chosen in the panel: the selected file gets a copy.
    ASSERT_TRUE(app->ExportSelectedItemSelectedmetadataAction(rows));
    const QString plist = storage() + QStringLiteral("/metadata.plist");
    services.alerts.queueChoice({plist});
    app->ReloadMetaDataPlistAction(rows);
    app->waitForWrites();
    EXPECT_EQ(app->writtenOutputs(), (QStringList{plist, storage() + QStringLiteral("/clip.mov")}));
}

TEST_F(AppDelegateCommandsTest, WithoutAStorageFolderNothingIsWritten)
{
    // Not launched: no storage folder yet. Outputs would land in the root folder.
    const QString name = QStringLiteral("tagmoor-entry-%1.mov").arg(QCoreApplication::applicationPid());
    const QString source = in() + QLatin1Char('/') + name;
    ASSERT_TRUE(QFile::copy(clip, source));
    AppDelegate app(services.services());
    ASSERT_TRUE(app.storagelocation().isEmpty());
    const QList<int> rows = importAll(app, {source});
    ASSERT_EQ(rows.size(), 1);
    app.SaveMeidaFileChangesAction(rows);
    app.RemoveSelectedMediaFileAction(rows);
    app.waitForWrites();
    EXPECT_TRUE(app.writtenOutputs().isEmpty());
    EXPECT_FALSE(QFile::exists(QLatin1Char('/') + name));
    EXPECT_EQ(app.ConvertSelectedMediaFileFormatAction(rows, QStringLiteral("Convert to MP4")), nullptr);
}

TEST_F(AppDelegateCommandsTest, VideoToolsRunOverTheGivenRows)
{
    std::unique_ptr<AppDelegate> app = launch();
    const QString tone = testsupport::makeTone(in() + QStringLiteral("/tone.m4a"), 0.5);
    ASSERT_FALSE(tone.isEmpty());
    const QList<int> rows = importAll(*app, {clip, tone});
    ASSERT_EQ(rows.size(), 2);
    int started = 0;
    QObject::connect(&app->videoTools(), &videotools::VideoTools::runStarted, [&started] { ++started; });

    // No rows: the alert, no run.
    EXPECT_EQ(app->ConvertSelectedMediaFileFormatAction({}, QStringLiteral("Convert to MP4")), nullptr);
    ASSERT_EQ(services.alerts.alerts().size(), 1);
    EXPECT_EQ(services.alerts.alerts().first().title, QStringLiteral("No Item has been selected"));
    EXPECT_EQ(started, 0);

    // The sender title picks the container; the audio row is skipped.
    std::shared_ptr<VideoToolRun> run =
        app->ConvertSelectedMediaFileFormatAction(rows, QStringLiteral("Convert to MP4"));
    ASSERT_TRUE(run);
    ASSERT_TRUE(waitForRun(*run));
    const QString mp4 = storage() + QStringLiteral("/clip.mp4");
    EXPECT_EQ(run->outputs(), QStringList{mp4});
    EXPECT_EQ(run->failureCount(), 0);
    EXPECT_TRUE(testsupport::ffprobe(mp4).value("format").toObject().value("format_name").toString().contains("mp4"));
    EXPECT_TRUE(services.viewer.requests().contains(QStringLiteral("reveal: ") + mp4));

    // The tool list's dispatcher reaches the same commands.
    run = app->startVideoTool(VideoTool::Gif, {rows.first()}, {});
    ASSERT_TRUE(run);
    ASSERT_TRUE(waitForRun(*run));
    EXPECT_EQ(run->outputs(), QStringList{storage() + QStringLiteral("/clip.gif")});
    EXPECT_EQ(started, 2);

    // A run still going when the controller ends is cancelled and still finishes.
    run = app->CompressSelectedMediaFileAction({rows.first()}, QStringLiteral("Low video quality"));
    ASSERT_TRUE(run);
    app.reset();
    EXPECT_TRUE(run->isCancelled());
    EXPECT_TRUE(waitForRun(*run));
}
