// Saves into a storage folder that cannot take them (a full disk, a read-only
// folder) fail with exit code 4, naming the file and the reason, and leave
// neither a temporary nor a partial output behind.
#include "support/CliRunner.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kExitFailures = 4;

// A small file system of its own at a folder (root only), unmounted at the end.
class SmallMount
{
public:
    SmallMount(const QString &folder, const QByteArray &options) : m_folder(QFile::encodeName(folder))
    {
        m_mounted = ::geteuid() == 0 && ::mount("tmpfs", m_folder.constData(), "tmpfs", 0, options.constData()) == 0;
    }
    ~SmallMount()
    {
        if (m_mounted)
            ::umount2(m_folder.constData(), MNT_DETACH);
    }
    bool mounted() const { return m_mounted; }

private:
    QByteArray m_folder;
    bool m_mounted = false;
};

class FailedWrite : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_storage = m_dir.filePath(QStringLiteral("storage"));
        ASSERT_TRUE(QDir().mkpath(m_storage));
        // Larger than the small file system below.
        m_song = testsupport::makeTone(m_dir.filePath(QStringLiteral("song.mp3")), 20.0);
        ASSERT_FALSE(m_song.isEmpty());
        m_hash = testsupport::sha256(m_song);
    }

    void expectReportedFailure(const QString &reason)
    {
        const testsupport::CliRun run = testsupport::runCli(
            m_home, {QStringLiteral("--storage"), m_storage, QStringLiteral("save"), QStringLiteral("--set"),
                     QStringLiteral("title=Full"), m_song});
        EXPECT_EQ(run.code, kExitFailures) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("not written: ") + m_song) && run.err.contains(reason))
            << "names the file and the reason: " << run.err.toStdString();
        EXPECT_EQ(QDir(m_storage).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList())
            << "no temporary, no partial output";
        EXPECT_EQ(testsupport::sha256(m_song), m_hash);
    }

    QTemporaryDir m_home;
    QTemporaryDir m_dir;
    QString m_storage;
    QString m_song;
    QString m_hash;
};

TEST_F(FailedWrite, AFullDiskIsReported)
{
    SmallMount full(m_storage, "size=64k");
    if (!full.mounted())
        GTEST_SKIP() << "a small file system needs root (mount tmpfs)";
    ASSERT_GT(QFileInfo(m_song).size(), 64 * 1024);
    expectReportedFailure(QStringLiteral("No space left on device"));
}

TEST_F(FailedWrite, AReadOnlyStorageFolderIsReported)
{
    // Root writes through permissions: it gets a read-only file system instead.
    SmallMount readOnly(m_storage, "size=1m,ro");
    if (!readOnly.mounted()) {
        if (::geteuid() == 0)
            GTEST_SKIP() << "no read-only file system could be mounted";
        ASSERT_EQ(::chmod(QFile::encodeName(m_storage).constData(), 0555), 0);
    }
    expectReportedFailure(readOnly.mounted() ? QStringLiteral("Read-only file system") : QStringLiteral("Permission denied"));
    ::chmod(QFile::encodeName(m_storage).constData(), 0755);
}

} // namespace
