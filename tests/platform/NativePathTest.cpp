// Paths whose bytes are not UTF-8 carried through QString and back, shown
// with replacement characters, and reached by the file operations.
#include "platform/NativeFile.h"
#include "platform/NativePath.h"

#include <QDir>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tagmoor;

namespace {

// Checks that paths holding bytes that are not UTF-8 survive conversion to QString and back, and
// that file operations reach the files they name. decodePath gives the form the program works
// with, encodePath restores the exact bytes for system calls, and displayPath gives text for
// people, from which the original bytes cannot be recovered. The next tests carry such paths
// through absolute paths and file URLs. The last creates a folder and a file with raw system
// calls, so that Qt's own encoding plays no part, and then reads, lists and extends them through
// the helpers.
TEST(NativePath, EveryNameRoundTripsAndShowsReplacementCharacters)
{
    struct Case {
        QByteArray bytes;
        QString shown;
    };
    // Each undecodable byte shows as one U+FFFD, so the cut sequence of two bytes gives two. The
    // bytes ed b3 a9 must not be accepted as U+DCE9: encoding would then return the single byte e9
    // instead of all three. The last literal is split because "\xfeb" would be read as one longer
    // hex escape.
    const Case cases[] = {
        {"plain/name.mp3", QStringLiteral("plain/name.mp3")},
        {"caf\xc3\xa9 \xf0\x9f\x8e\xb5.mp3", QStringLiteral("caf\u00e9 \U0001F3B5.mp3")},  // valid UTF-8
        {"caf\xe9.mp3", QStringLiteral("caf\uFFFD.mp3")},                                 // Latin-1
        {"\xc0\xaf", QStringLiteral("\uFFFD\uFFFD")},                                     // overlong "/"
        {"\xed\xb3\xa9", QStringLiteral("\uFFFD\uFFFD\uFFFD")}, // UTF-8 form of U+DCE9, a carried byte's own unit
        {"\xe2\x82", QStringLiteral("\uFFFD\uFFFD")},                                     // cut sequence
        {"\xf4\x90\x80\x80", QStringLiteral("\uFFFD\uFFFD\uFFFD\uFFFD")},                 // past U+10FFFF
        {"a\xff\xfe" "b\xf0\x9f\x8e\xb5\x80", QStringLiteral("a\uFFFD\uFFFDb\U0001F3B5\uFFFD")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bytes.toHex().toStdString());
        const QString path = decodePath(c.bytes);
        EXPECT_EQ(encodePath(path), c.bytes);
        EXPECT_EQ(displayPath(path), c.shown);
        // Comparing with the shown text works because no input contains a genuine U+FFFD.
        EXPECT_EQ(hasCarriedBytes(path), c.shown.contains(QChar::ReplacementCharacter));
        // The shown form is valid UTF-8 and stays as it is.
        EXPECT_EQ(decodePath(encodePath(displayPath(path))), c.shown);
    }
}

TEST(NativePath, MadeAbsoluteWithItsBytes)
{
    // QFileInfo::absoluteFilePath of a relative path turns them into U+FFFD.
    const QString relative = decodePath("sub/./caf\xe9.mp3");
    EXPECT_EQ(encodePath(absolutePathOf(relative)), encodePath(QDir::currentPath()) + "/sub/caf\xe9.mp3");
    EXPECT_EQ(encodePath(absolutePathOf(decodePath("/a/../caf\xe9"))), "/caf\xe9");
}

TEST(NativePath, DroppedUrlKeepsItsBytes)
{
    EXPECT_EQ(encodePath(pathFromUrl(QUrl(QStringLiteral("file:///tmp/caf%E9%20x.mp3")))), "/tmp/caf\xe9 x.mp3");
    EXPECT_EQ(pathFromUrl(QUrl(QStringLiteral("file:///tmp/caf%C3%A9.mp3"))), QStringLiteral("/tmp/caf\u00e9.mp3"));
    EXPECT_TRUE(pathFromUrl(QUrl(QStringLiteral("https://example.org/a.mp3"))).isEmpty());
    // And back: the URL handed to the file manager.
    const QString path = decodePath("/tmp/caf\xe9 x#1.mp3");
    // "#" has to become %23, or what follows it would be read as the URL's fragment.
    EXPECT_EQ(urlFromPath(path).toString(QUrl::FullyEncoded), QStringLiteral("file:///tmp/caf%E9%20x%231.mp3"));
    EXPECT_EQ(pathFromUrl(urlFromPath(path)), path);
}

TEST(NativeFile, ReachesNamesThatAreNotUtf8)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/sub") + decodePath("\xfe");
    const QString file = folder + QLatin1Char('/') + decodePath("caf\xe9.txt");
    ASSERT_EQ(::mkdir(encodePath(folder).constData(), 0755), 0);
    const int fd = ::open(encodePath(file).constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "hello", 5), 5);
    ::close(fd);

    const PathStatus status = pathStatus(file);
    EXPECT_TRUE(status.exists && status.isFile && !status.isFolder);
    EXPECT_EQ(status.size, 5);
    EXPECT_TRUE(pathStatus(folder).isFolder);
    EXPECT_FALSE(pathStatus(folder + QStringLiteral("/missing")).exists);
    // The path leaves the folder and enters it again by its raw name, so each step must resolve by
    // bytes. The expected side canonicalises the temporary folder too, as that may itself lie
    // behind a symbolic link.
    EXPECT_EQ(canonicalPath(folder + QStringLiteral("/../") + decodePath("sub\xfe") + QStringLiteral("/./")
                            + decodePath("caf\xe9.txt")),
              canonicalPath(dir.path()) + QStringLiteral("/sub") + decodePath("\xfe") + QLatin1Char('/')
                  + decodePath("caf\xe9.txt"));

    const QList<FolderEntry> entries = folderEntries(dir.path());
    // One entry also means that "." and ".." are not listed.
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries.first().name, decodePath("sub\xfe"));
    EXPECT_TRUE(entries.first().isFolder);
    ASSERT_EQ(folderEntries(folder).size(), 1);
    EXPECT_EQ(folderEntries(folder).first().name, decodePath("caf\xe9.txt"));

    QFile in;
    ASSERT_TRUE(openFile(in, file, QIODevice::ReadOnly));
    EXPECT_EQ(in.readAll(), "hello");
    in.close();
    QFile out;
    ASSERT_TRUE(openFile(out, file, QIODevice::WriteOnly | QIODevice::Append));
    EXPECT_EQ(out.write("!"), 1);
    out.close();
    // The five bytes of "hello" plus the appended one; opening without append would have left just
    // 1.
    EXPECT_EQ(pathStatus(file).size, 6);
    QFile fresh;
    EXPECT_FALSE(openFile(fresh, file, QIODevice::WriteOnly | QIODevice::NewOnly));

    // QTemporaryDir cannot remove what QDir does not list.
    ::unlink(encodePath(file).constData());
    ::rmdir(encodePath(folder).constData());
}

} // namespace
