// Probes are remembered per file: a file replaced or rewritten under the same
// path is probed again, never answered from what its old bytes said, and a
// failure is not remembered.

#include "export/ExportFixtures.h"
#include "platform/export/SourceProbe.h"
#include "support/TestSupport.h"

#include <QFile>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace tagmoor::media;
using namespace exporttest;

TEST(SourceProbe, AChangedFileIsProbedAgain)
{
    const QString folder = freshFolder("probe");
    const QString video = testsupport::makeClip(folder + "/video.mp4", {.seconds = 1, .extraArgs = {}});
    const QString tone = testsupport::makeTone(folder + "/tone.m4a", 2.0);
    ASSERT_FALSE(video.isEmpty());
    ASSERT_FALSE(tone.isEmpty());
    const QString path = folder + "/probed.mp4";
    const auto place = [&](const QString &from, bool sameFile) {
        QFile in(from);
        if (!in.open(QIODevice::ReadOnly))
            return false;
        const QByteArray bytes = in.readAll();
        if (!sameFile)
            QFile::remove(path);
        QFile out(path);
        // Rewritten in place keeps the inode; only its size and times change.
        return out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(bytes) == bytes.size();
    };
    const struct {
        const char *name;
        QString from;
        bool sameFile;
        int videoStreams;
    } steps[] = {{"a clip", video, false, 1},
                 {"a tone in its place", tone, false, 0},
                 {"the clip written over it", video, true, 1},
                 {"the tone written over that", tone, true, 0}};
    for (const auto &step : steps) {
        SCOPED_TRACE(step.name);
        ASSERT_TRUE(place(step.from, step.sameFile));
        for (int again = 0; again < 2; ++again) {
            const ProbedSource probe = probeSource(path);
            ASSERT_TRUE(probe.ok) << probe.error.toStdString();
            EXPECT_EQ(probe.streamsOf(MediaType::Video).size(), step.videoStreams);
            EXPECT_EQ(probe.streamsOf(MediaType::Audio).size(), 1);
        }
    }
    QFile::remove(path);
    EXPECT_FALSE(probeSource(path).ok);
}

// A probe that failed for want of file descriptors is not the file's answer once some are free.
TEST(SourceProbe, AFailureThatPassesIsNotRemembered)
{
    const QString tone = testsupport::makeTone(freshFolder("probe-failure") + "/tone.m4a", 1.0);
    ASSERT_FALSE(tone.isEmpty());
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
    // The lowest free descriptor as the limit: no further file opens.
    const int lowest = ::open("/dev/null", O_RDONLY);
    ASSERT_GE(lowest, 0);
    ::close(lowest);
    rlimit none = saved;
    none.rlim_cur = rlim_t(lowest);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &none), 0);
    const ProbedSource starved = probeSource(tone);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &saved), 0);
    EXPECT_FALSE(starved.ok);
    const ProbedSource probe = probeSource(tone);
    EXPECT_TRUE(probe.ok) << probe.error.toStdString();
    EXPECT_EQ(probe.streamsOf(MediaType::Audio).size(), 1);
}
