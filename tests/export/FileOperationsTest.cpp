// Copy, move, remove and extended attributes.

#include "export/ExportFixtures.h"
#include "platform/export/FileOperations.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sys/xattr.h>

using namespace tagmoor::media;
using namespace exporttest;

namespace {
void write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}
// The marker text keeps a missing file apart from an empty one.
QByteArray read(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}
} // namespace

// The steps build on one another: c is first a copy of a, then replaced by b, and stays the
// obstacle for the refused move.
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
    EXPECT_EQ(read(d + "/c"), "alpha");
    // The third argument permits replacing; without it the same copy was refused above.
    EXPECT_TRUE(copyFile(d + "/b", d + "/c", true).ok);
    EXPECT_EQ(read(d + "/c"), "beta");
    EXPECT_FALSE(copyFile(d + "/missing", d + "/x").ok);
    EXPECT_FALSE(copyFile(d, d + "/x").ok); // a folder is no file

    EXPECT_FALSE(moveFile(d + "/a", d + "/c").ok);
    // This succeeds only if the refused move before it left a in place.
    EXPECT_TRUE(moveFile(d + "/a", d + "/m").ok);
    EXPECT_FALSE(fileExists(d + "/a"));
    EXPECT_EQ(read(d + "/m"), "alpha");

    EXPECT_TRUE(removeFile(d + "/m").ok);
    EXPECT_FALSE(removeFile(d + "/m").ok);
    // The list is in name order. Here a became m and was removed, and the failed copies must not
    // have created x.
    EXPECT_EQ(filesIn(d), (QStringList{"b", "c"})); // no temporary files left
}

TEST(FileOperations, DownloadOriginAttributesAreRemoved)
{
    const QString d = freshFolder("xattr");
    const QString path = d + "/song.mp3";
    write(path, "x");
    const QByteArray name = QFile::encodeName(path);
    const char url[] = "https://example.org/song.mp3";
    // The length leaves out the terminating zero, as attribute values are plain bytes. File
    // systems without user attributes skip the test.
    if (::setxattr(name.constData(), "user.xdg.origin.url", url, sizeof url - 1, 0) != 0)
        GTEST_SKIP() << "the file system has no user attributes";
    EXPECT_TRUE(removeDownloadOrigin(path).ok);
    // A size of 0 only asks for the length of the value, and a negative result means the attribute
    // is gone.
    EXPECT_LT(::getxattr(name.constData(), "user.xdg.origin.url", nullptr, 0), 0);
    const FileResult again = removeDownloadOrigin(path);
    // Removing an attribute that is no longer there counts as an error, not as success.
    EXPECT_FALSE(again.ok);
    EXPECT_TRUE(again.error.startsWith("Error removing attribute")) << again.error.toStdString();
    EXPECT_FALSE(removeExtendedAttribute(path, "user.none").ok);
}
