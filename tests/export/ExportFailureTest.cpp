// Exports that cannot complete end Failed or Cancelled with a clear error and leave no file.

#include "export/ExportFixtures.h"
#include "export/ExportTestSupport.h"
#include "platform/export/ExportSession.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace tagmoor::media;
using namespace exporttest;

// The cases share one output folder that must be empty after each of them, so a file left behind
// by any refused export is caught at once.
TEST(ExportFailure, RefusedExportsLeaveNoFile)
{
    const QString folder = freshFolder("refused");
    // The source sits beside the output folder, not in it, because it would otherwise show up in
    // the listing that has to be empty. The inner block closes it before a session reads it.
    const QString garbage = folder + "/../garbage.mp4";
    {
        QFile f(garbage);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
    }
    struct Case {
        const char *name;
        QString source;
        QString preset;
        OutputFileType type;
        // Every one of these must occur in the error. Looking for words instead of whole sentences
        // leaves the wording free while still requiring the cause to be named.
        QStringList errorWords;
    };
    const QList<Case> cases{
        {"pcm into m4a", clips().wav(), kPresetPassthrough, OutputFileType::AppleM4A, {"pcm_s16le", "Apple M4A"}},
        {"video into m4a", clips().video(), kPresetPassthrough, OutputFileType::AppleM4A, {"h264", "Apple M4A"}},
        {"unreadable source", garbage, kPresetPassthrough, OutputFileType::AppleM4V, {"cannot be read"}},
        {"missing source", folder + "/none.mp4", kPresetPassthrough, OutputFileType::AppleM4V, {"does not exist"}},
        {"no output type", clips().video(), kPresetPassthrough, OutputFileType::None, {"output file type"}},
        {"unknown preset", clips().video(), "NoSuchPreset", OutputFileType::AppleM4V, {"preset"}},
        {"m4a preset without audio", clips().six(), kPresetAppleM4A, OutputFileType::AppleM4A, {"no audio"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ExportSession session(c.source, c.preset);
        session.setOutputPath(folder + "/out");
        session.setOutputFileType(c.type);
        runToEnd(session);
        EXPECT_EQ(session.status(), ExportStatus::Failed);
        for (const QString &w : c.errorWords)
            EXPECT_TRUE(session.error().contains(w)) << session.error().toStdString();
        // Hidden files are listed too, so a temporary file with a leading dot counts as a
        // leftover.
        EXPECT_TRUE(filesIn(folder).isEmpty()) << filesIn(folder).join(' ').toStdString();
    }
}

TEST(ExportFailure, AnExistingOutputIsNeverReplaced)
{
    const QString folder = freshFolder("exists");
    QFile f(folder + "/out.m4v");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("keep");
    // Closing puts the four bytes on disk before the export runs and lets the same object be
    // opened again for reading afterwards.
    f.close();
    ExportSession session(clips().video(), kPresetPassthrough);
    session.setOutputPath(folder + "/out.m4v");
    session.setOutputFileType(OutputFileType::AppleM4V);
    runToEnd(session);
    EXPECT_EQ(session.status(), ExportStatus::Failed);
    EXPECT_TRUE(session.error().contains("already exists"));
    // The status alone would not show whether the old content survived, so the file is read back.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("keep"));
}

TEST(ExportFailure, CancelStopsAnEncodeAndRemovesItsFiles)
{
    const QString folder = freshFolder("cancel");
    // This preset has to encode four seconds of video and sound, which leaves work to interrupt
    // when the cancel follows right after the start.
    ExportSession session(clips().fourSound(), kPresetHighestQuality);
    session.setOutputPath(folder + "/out.mov");
    session.setOutputFileType(OutputFileType::QuickTimeMovie);
    // Atomic because the callback may run on another thread than the one reading the flag.
    std::atomic_bool completed{false};
    session.exportAsynchronously([&] { completed = true; });
    session.cancelExport();
    ASSERT_TRUE(session.waitUntilFinished(60000));
    EXPECT_EQ(session.status(), ExportStatus::Cancelled);
    EXPECT_TRUE(session.error().contains("cancelled"));
    // The completion callback runs for a cancelled export as well, and has done so by the time the
    // wait returns.
    EXPECT_TRUE(completed.load());
    EXPECT_TRUE(filesIn(folder).isEmpty()) << filesIn(folder).join(' ').toStdString();
}

TEST(ExportFailure, CancelBeforeStartEndsCancelled)
{
    ExportSession session(clips().video(), kPresetPassthrough);
    EXPECT_EQ(session.status(), ExportStatus::Unknown);
    session.cancelExport();
    EXPECT_EQ(session.status(), ExportStatus::Cancelled);
    // Cancelled is a final state: starting the session afterwards must not revive it. No wait is
    // needed, as the status is checked straight after the call.
    session.exportAsynchronously({});
    EXPECT_EQ(session.status(), ExportStatus::Cancelled);
}

TEST(ExportFailure, DestroyingARunningSessionCancelsItCleanly)
{
    const QString folder = freshFolder("destroy");
    {
        // The session is destroyed at the end of this block while its export may still be running.
        // The destructor therefore has to stop the work and remove its files before it returns,
        // because the folder is listed immediately after.
        ExportSession session(clips().fourSound(), kPresetHighestQuality);
        session.setOutputPath(folder + "/out.mov");
        session.setOutputFileType(OutputFileType::QuickTimeMovie);
        session.exportAsynchronously({});
    }
    EXPECT_TRUE(filesIn(folder).isEmpty()) << filesIn(folder).join(' ').toStdString();
}

// Cut inside its movie box, this file keeps a track with no samples: the remux
// gave an output without streams, reported as completed.
TEST(ExportFailure, SourceWithoutSamplesGivesNoFile)
{
    REQUIRE_CORPUS();
    const QString folder = freshFolder("no-samples");
    QFile whole(testsupport::corpus("audio/has-tags.m4a"));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    // The shortened source is also kept outside the output folder, so that the folder can be
    // expected empty.
    const QString cut = folder + "/../cut.m4a";
    QFile f(cut);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes.left(bytes.size() / 2));
    f.close();
    ExportSession session(cut, kPresetPassthrough);
    session.setOutputPath(folder + "/out.m4a");
    session.setOutputFileType(OutputFileType::AppleM4A);
    runToEnd(session);
    EXPECT_EQ(session.status(), ExportStatus::Failed);
    // The message is checked as well as the status, so that a failure for some other reason, such
    // as an unreadable source, does not pass.
    EXPECT_TRUE(session.error().contains("no media data")) << session.error().toStdString();
    EXPECT_TRUE(filesIn(folder).isEmpty()) << filesIn(folder).join(' ').toStdString();
}
