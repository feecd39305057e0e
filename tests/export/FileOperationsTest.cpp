// Copy, move, remove and extended attributes.

#include "export/ExportFixtures.h"
#include "platform/export/FileOperations.h"
#include "platform/export/TemporaryOutput.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>
#include <unistd.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/xattr.h>

using namespace tagmoor::media;
using namespace exporttest;

namespace {
// Runs file operations on real files and judges them by what is left on disk. Each test works in
// its own fresh folder: write puts known bytes there, an operation is called, and read, a stat or
// a folder listing shows the outcome. The steps inside a test build on each other, since later
// checks rely on the names and contents that earlier ones left, so their order matters.
void write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}
// A file that cannot be opened reads as a marker text, so a missing file does not compare equal to
// an empty one.
QByteArray read(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}
} // namespace

TEST(FileOperations, CopyMoveRemoveNeverClobberUnasked)
{
    const QString d = freshFolder("files");
    write(d + "/a", "alpha");
    write(d + "/b", "beta");
    EXPECT_TRUE(copyFile(d + "/a", d + "/c").ok);
    EXPECT_EQ(read(d + "/c"), "alpha");
    const FileResult refused = copyFile(d + "/b", d + "/c");
    EXPECT_FALSE(refused.ok);
    EXPECT_TRUE(refused.error.contains("already exists"));
    // The old text shows that the refused copy did not truncate its target on the way.
    EXPECT_EQ(read(d + "/c"), "alpha");
    EXPECT_TRUE(copyFile(d + "/b", d + "/c", true).ok);
    EXPECT_EQ(read(d + "/c"), "beta");
    EXPECT_FALSE(copyFile(d + "/missing", d + "/x").ok);
    EXPECT_FALSE(copyFile(d, d + "/x").ok); // a folder is no file

    EXPECT_FALSE(moveFile(d + "/a", d + "/c").ok);
    // Works only if the refused move above kept its source.
    EXPECT_TRUE(moveFile(d + "/a", d + "/m").ok);
    EXPECT_FALSE(fileExists(d + "/a"));
    EXPECT_EQ(read(d + "/m"), "alpha");

    EXPECT_TRUE(removeFile(d + "/m").ok);
    EXPECT_FALSE(removeFile(d + "/m").ok);
    // The file a became m and m was removed, so b and c remain; an x left by a failed copy would
    // show up here too.
    EXPECT_EQ(filesIn(d), (QStringList{"b", "c"})); // no temporary files left
}

// A replacing move (a rename, or an exchange of names) puts the moved file
// itself at the name and leaves nothing else behind; it takes a link's place
// without touching its target, and a folder in the way makes it fail with the
// folder kept.
TEST(FileOperations, AReplacingMoveLeavesOnlyTheMovedFile)
{
    const std::vector<std::pair<const char *, std::function<bool(const QString &, const QString &)>>> moves = {
        {"moveFile", [](const QString &from, const QString &to) { return moveFile(from, to, true).ok; }},
        {"renameReplacing", [](const QString &from, const QString &to) { return renameReplacing(from, to); }},
    };
    for (const auto &[name, move] : moves) {
        SCOPED_TRACE(name);
        const QString d = freshFolder(QStringLiteral("movereplace-") + QLatin1String(name));
        write(d + "/new", "new");
        // Mode 0600, set next, differs from the usual 0644 of a new file, so the mode check can
        // tell which file's mode survived.
        write(d + "/out", "old");
        ::chmod(QFile::encodeName(d + "/out").constData(), 0600);
        struct stat before {};
        ::stat(QFile::encodeName(d + "/new").constData(), &before);
        ASSERT_TRUE(move(d + "/new", d + "/out"));
        struct stat after {};
        ::stat(QFile::encodeName(d + "/out").constData(), &after);
        // A rename keeps the inode number, while bytes copied into the old file would show that
        // file's inode.
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode & 07777, before.st_mode & 07777) << "the moved file keeps its own mode";
        EXPECT_EQ(read(d + "/out"), "new");
        EXPECT_EQ(QDir(d).entryList(QDir::Files | QDir::Hidden), QStringList{"out"});

        write(d + "/target", "precious");
        ASSERT_EQ(::symlink("target", QFile::encodeName(d + "/link").constData()), 0);
        write(d + "/new", "via link");
        ASSERT_TRUE(move(d + "/new", d + "/link"));
        EXPECT_FALSE(QFileInfo(d + "/link").isSymLink());
        EXPECT_EQ(read(d + "/link"), "via link");
        EXPECT_EQ(read(d + "/target"), "precious");

        QDir(d).mkdir("folder");
        write(d + "/new", "blocked");
        EXPECT_FALSE(move(d + "/new", d + "/folder"));
        EXPECT_TRUE(QFileInfo(d + "/folder").isDir());
        EXPECT_EQ(read(d + "/new"), "blocked");
    }
}

TEST(FileOperations, DownloadOriginAttributesAreRemoved)
{
    const QString d = freshFolder("xattr");
    const QString path = d + "/song.mp3";
    write(path, "x");
    const QByteArray name = QFile::encodeName(path);
    const char url[] = "https://example.org/song.mp3";
    // The length leaves out the terminating NUL. A file system that refuses user attributes makes
    // the test skip, not fail.
    if (::setxattr(name.constData(), "user.xdg.origin.url", url, sizeof url - 1, 0) != 0)
        GTEST_SKIP() << "the file system has no user attributes";
    EXPECT_TRUE(removeDownloadOrigin(path).ok);
    // With size 0 getxattr only asks for the value's length; a negative result means it could not
    // be read.
    EXPECT_LT(::getxattr(name.constData(), "user.xdg.origin.url", nullptr, 0), 0);
    const FileResult again = removeDownloadOrigin(path);
    EXPECT_FALSE(again.ok);
    EXPECT_TRUE(again.error.startsWith("Error removing attribute")) << again.error.toStdString();
    EXPECT_FALSE(removeExtendedAttribute(path, "user.none").ok);
}
