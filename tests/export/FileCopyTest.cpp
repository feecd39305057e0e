// Range copies between open files: the bytes land exactly, and a copy that
// stops (cancelled, a short source, a file size limit) leaves the output at
// the length written so far, never padded out by blocks reserved ahead.

#include "platform/export/FileCopy.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace tagmoor::media;

namespace {

// Bytes that differ from page to page, so that a misplaced range shows.
QByteArray pattern(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + i / 4096) & 0xff);
    return bytes;
}

qint64 sizeOf(int fd)
{
    struct stat st {};
    return ::fstat(fd, &st) == 0 ? qint64(st.st_size) : -1;
}

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class FileCopy : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_source = pattern(3 << 20); // large enough to be reserved ahead on ext4
        QFile in(m_dir.filePath(QStringLiteral("in")));
        ASSERT_TRUE(in.open(QIODevice::WriteOnly));
        ASSERT_EQ(in.write(m_source), m_source.size());
        in.close();
        m_in = ::open(QFile::encodeName(in.fileName()).constData(), O_RDONLY | O_CLOEXEC);
        m_outPath = m_dir.filePath(QStringLiteral("out"));
        m_out = ::open(QFile::encodeName(m_outPath).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        ASSERT_GE(m_in, 0);
        ASSERT_GE(m_out, 0);
    }
    void TearDown() override
    {
        ::close(m_in);
        ::close(m_out);
    }

    QTemporaryDir m_dir;
    QByteArray m_source;
    QString m_outPath;
    int m_in = -1;
    int m_out = -1;
};

} // namespace

TEST_F(FileCopy, RangesLandExactlyAfterWrittenBytes)
{
    FileCopier copier(m_in, m_out);
    ASSERT_TRUE(copier.write("head"));
    ASSERT_TRUE(copier.copyRange(4096 + 3, quint64(m_source.size()) - 8192));
    ASSERT_TRUE(copier.copyRange(0, 10)) << "a small range after a large one";
    ASSERT_TRUE(copier.write("tail"));
    const QByteArray expected = "head" + m_source.mid(4096 + 3, m_source.size() - 8192) + m_source.left(10) + "tail";
    EXPECT_EQ(sizeOf(m_out), expected.size());
    EXPECT_TRUE(contentOf(m_outPath) == expected);
}

TEST_F(FileCopy, AStoppedCopyKeepsOnlyWhatWasWritten)
{
    {
        SCOPED_TRACE("cancelled before the first step");
        FileCopier copier(m_in, m_out);
        ASSERT_TRUE(copier.write("head"));
        EXPECT_FALSE(copier.copyRange(0, quint64(m_source.size()), [](quint64) { return false; }));
        EXPECT_TRUE(copier.cancelled());
        EXPECT_EQ(sizeOf(m_out), 4);
    }
    {
        SCOPED_TRACE("a source shorter than the range");
        ASSERT_EQ(::ftruncate(m_out, 0), 0);
        FileCopier copier(m_in, m_out);
        EXPECT_FALSE(copier.copyRange(1 << 20, quint64(m_source.size())));
        EXPECT_EQ(copier.error(), QStringLiteral("the source ended early"));
        EXPECT_EQ(sizeOf(m_out), m_source.size() - (1 << 20));
        EXPECT_TRUE(contentOf(m_outPath) == m_source.mid(1 << 20));
    }
}

// A write refused part way (here a file size limit, as a full disk would) is an
// error with its reason; the output holds the bytes before the limit.
TEST_F(FileCopy, ARefusedWriteIsReportedWithItsReason)
{
    constexpr rlim_t kLimit = 1 << 20;
    const pid_t child = ::fork();
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const struct rlimit limit {kLimit, kLimit};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        FileCopier copier(m_in, m_out);
        const bool failed = !copier.copyRange(0, quint64(m_source.size()));
        ::_exit(failed && copier.error() == QStringLiteral("File too large") && sizeOf(m_out) == qint64(kLimit) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the copy failed with EFBIG and kept the first megabyte";
    EXPECT_TRUE(contentOf(m_outPath) == m_source.left(int(kLimit)));
}
