/*
 * Checks the life of an output that is written under a temporary name and then moved to its final
 * path. The tests write to the path a TemporaryOutput offers, commit it or let it go out of scope,
 * and then look at the folder, the file's inode, mode and extended attributes, and any link or
 * folder that stood in the way. The last test builds leftovers by hand and checks which of them
 * the clean-up deletes, using process ids and file locks to tell abandoned files from those in
 * use. It relies on POSIX calls such as fork, flock and setxattr.
 */
#include "platform/export/TemporaryOutput.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

using namespace tagmoor::media;

namespace {

// Ordinary files are listed too; the Hidden flag adds the names starting with a dot, which is how
// the temporaries are named. Folders are left out.
QStringList hiddenEntries(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

ino_t inodeOf(const QString &path)
{
    // lstat does not follow links, so a link would give its own inode; 0 stands for a path that
    // cannot be read.
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

// The id of a process that has ended.
pid_t endedProcessId()
{
    // The child leaves through _exit, which skips the exit handlers it inherited from the test
    // program. Waiting for it matters: until it is reaped, its id still belongs to a zombie and
    // would look alive.
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

} // namespace

TEST(TemporaryOutput, ShortNamesBesideAnyOutputAndNothingLeftWhenDropped)
{
    QTemporaryDir dir;
    // A 255-byte output name: the temporary name must not grow from it.
    const QString longName = QString(251, QLatin1Char('n')) + QStringLiteral(".mp3");
    const QString final = dir.filePath(longName);
    {
        TemporaryOutput temp(final);
        ASSERT_TRUE(temp.isValid()) << temp.error().toStdString();
        const QString name = QFileInfo(temp.path()).fileName();
        // File systems commonly limit a name to 255 bytes, which the output name already fills, so
        // a temporary name made by adding to it could not be created.
        EXPECT_LT(name.size(), 40);
        EXPECT_TRUE(isTemporaryName(name)) << name.toStdString();
        // The list must hold exactly this one path, so no other TemporaryOutput may be alive in
        // the process at this point.
        EXPECT_EQ(liveTemporaries(), QStringList{temp.path()});
        ASSERT_TRUE(testsupport::writeBytes(temp.path(), "new"));
        ASSERT_TRUE(temp.commit());
    }
    EXPECT_EQ(testsupport::fileBytes(final), QByteArray("new"));
    {
        // Never committed: leaving the scope has to remove its file.
        TemporaryOutput dropped(dir.filePath(QStringLiteral("other.mp3")));
        ASSERT_TRUE(dropped.isValid());
    }
    EXPECT_EQ(hiddenEntries(dir.path()), QStringList{longName});
    EXPECT_TRUE(liveTemporaries().isEmpty());
}

TEST(TemporaryOutput, ReplacingKeepsModeAndAttributesAndNeverFollowsALink)
{
    QTemporaryDir dir;
    const QString final = dir.filePath(QStringLiteral("song.flac"));
    ASSERT_TRUE(testsupport::writeBytes(final, "old"));
    ::chmod(QFile::encodeName(final).constData(), 0640);
    // Not every file system takes user attributes; where setting them fails, the attribute checks
    // are skipped and the rest still runs.
    const bool attributes =
        ::setxattr(QFile::encodeName(final).constData(), "user.kept", "k", 1, 0) == 0
        && ::setxattr(QFile::encodeName(final).constData(), "user.both", "old", 3, 0) == 0;

    TemporaryOutput temp(final);
    ASSERT_TRUE(temp.isValid());
    ASSERT_TRUE(testsupport::writeBytes(temp.path(), "new"));
    if (attributes)
        ::setxattr(QFile::encodeName(temp.path()).constData(), "user.both", "new", 3, 0);
    // Taken before the commit so that the check below can tell a rename, which keeps the inode,
    // from a copy of the bytes into the old file.
    const ino_t fresh = inodeOf(temp.path());
    // The refusal must leave the temporary usable, because the next line commits the same object.
    EXPECT_FALSE(temp.commit(false)) << "a file is there";
    ASSERT_TRUE(temp.commit(true)) << temp.error().toStdString();
    EXPECT_EQ(testsupport::fileBytes(final), QByteArray("new"));
    EXPECT_EQ(inodeOf(final), fresh);
    struct stat st {};
    ::stat(QFile::encodeName(final).constData(), &st);
    // The mask drops the file type bits and keeps the permission bits, which must be those of the
    // replaced file.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    if (attributes) {
        char value[8] = {};
        // getxattr returns the length of the value, so 1 stands for the k set above and 3 for
        // either old or new; the bytes are compared to tell these apart.
        EXPECT_EQ(::getxattr(QFile::encodeName(final).constData(), "user.kept", value, sizeof value), 1);
        EXPECT_EQ(::getxattr(QFile::encodeName(final).constData(), "user.both", value, sizeof value), 3);
        EXPECT_EQ(QByteArray(value, 3), QByteArray("new")) << "the new file's own value wins";
    }
    EXPECT_EQ(hiddenEntries(dir.path()), QStringList{QStringLiteral("song.flac")});

    // A link at the output path is replaced by the output; its target stays.
    const QString target = dir.filePath(QStringLiteral("target"));
    const QString link = dir.filePath(QStringLiteral("link.flac"));
    ASSERT_TRUE(testsupport::writeBytes(target, "precious"));
    // The target is relative and so resolves in the folder of the link.
    ASSERT_EQ(::symlink("target", QFile::encodeName(link).constData()), 0);
    // The refused commit has to come first, while the link still stands; after the replacing one,
    // the path holds a plain file.
    for (bool replace : {false, true}) {
        TemporaryOutput viaLink(link);
        ASSERT_TRUE(testsupport::writeBytes(viaLink.path(), "output"));
        EXPECT_EQ(viaLink.commit(replace), replace);
    }
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    EXPECT_EQ(testsupport::fileBytes(link), QByteArray("output"));
    // Writing through the link would have changed this file.
    EXPECT_EQ(testsupport::fileBytes(target), QByteArray("precious"));

    // A folder is never replaced.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    {
        TemporaryOutput overFolder(dir.filePath(QStringLiteral("folder")));
        EXPECT_FALSE(overFolder.commit(true));
    }
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("folder"))).isDir());
    EXPECT_FALSE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).join(QLatin1Char(' ')).contains(QLatin1String(".tagmoor-")));
}

TEST(TemporaryOutput, StartUpCleanupRemovesOnlyOurAbandonedTemporaries)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("sub/deeper")));
    const pid_t ended = endedProcessId();
    // The accepted pattern is a dot, tagmoor, the process id, eight characters and .part; the
    // cases below each break one part of it or use a live process.
    const QString abandoned = QStringLiteral(".tagmoor-%1-abcd1234.part").arg(ended);
    struct Case {
        QString name;
        bool removed;
    };
    const Case cases[] = {
        {abandoned, true},
        {QStringLiteral("sub/deeper/") + abandoned, true},
        {QStringLiteral(".tagmoor-%1-abcd1234.part").arg(::getpid()), false}, // a running process
        {QStringLiteral(".tagmoor-%1-abcd12.part").arg(ended), false},        // not the pattern
        {QStringLiteral("tagmoor-%1-abcd1234.part").arg(ended), false},
        {QStringLiteral(".song.mp3.ab12cd.part"), false},
        {QStringLiteral("song.part"), false},
        {QStringLiteral(".tagmoor-%1-abcd1234.part.mp3").arg(ended), false},
    };
    for (const Case &c : cases)
        ASSERT_TRUE(testsupport::writeBytes(dir.filePath(c.name), "x")) << c.name.toStdString();
    // Named after an ended process but locked: someone still holds it.
    const QString held = dir.filePath(QStringLiteral("sub/.tagmoor-%1-held0000.part").arg(ended));
    ASSERT_TRUE(testsupport::writeBytes(held, "x"));
    // The lock belongs to this opening of the file, so it also conflicts with a lock tried through
    // another opening in the same process. That is why the clean-up called below can notice it.
    const int fd = ::open(QFile::encodeName(held).constData(), O_RDONLY);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    // A link with the pattern name, pointing at a file that must stay.
    ASSERT_TRUE(testsupport::writeBytes(dir.filePath(QStringLiteral("keep")), "x"));
    const QString link = dir.filePath(QStringLiteral(".tagmoor-%1-link0000.part").arg(ended));
    ASSERT_EQ(::symlink("keep", QFile::encodeName(link).constData()), 0);

    const QStringList removed = removeStaleTemporaries(dir.path());
    // The two are the abandoned file at the top and its namesake in sub/deeper, so subfolders are
    // searched too.
    EXPECT_EQ(removed.size(), 2) << removed.join(QLatin1Char(' ')).toStdString();
    for (const Case &c : cases)
        EXPECT_EQ(QFileInfo::exists(dir.filePath(c.name)), !c.removed) << c.name.toStdString();
    EXPECT_TRUE(QFileInfo::exists(held));
    // Asking whether the link exists would follow it to its target, so the link itself is tested.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("keep"))));
    ::close(fd);
    // Closing the descriptor released the lock, and now this file alone is removed: the lock was
    // all that protected it, and the link is passed over again.
    EXPECT_EQ(removeStaleTemporaries(dir.path()), QStringList{held});
    EXPECT_TRUE(removeStaleTemporaries(dir.filePath(QStringLiteral("missing"))).isEmpty());
}
