// Movie and MPEG-4 audio tags declared UTF-8 whose text holds bytes that are
// not UTF-8 are shown with replacement characters (they were read as Mac Roman).
#include "library/MediaImporter.h"
#include "library/ImportObserver.h"

#include "support/TestSupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tagmoor;

namespace {

class NoObserver : public library::ImportObserver
{
public:
    void fileFinished(const library::ImportProgress &, IKImageItemPtr) override {}
    void importLocalFolderChanged(bool, const QString &) override {}
};

// Replaces the placeholder "QQ" in the file's bytes by two bytes that are no UTF-8.
bool spoilPlaceholder(const QString &path)
{
    QByteArray bytes = testsupport::fileBytes(path);
    const qsizetype at = bytes.indexOf("TitleQQ");
    if (at < 0 || bytes.indexOf("TitleQQ", at + 1) >= 0)
        return false;
    bytes[at + 5] = char(0xff);
    bytes[at + 6] = char(0xfe);
    return testsupport::writeBytes(path, bytes);
}

TEST(InvalidUtf8Tags, ShownWithReplacementCharacters)
{
    QTemporaryDir dir;
    struct Case {
        const char *name;
        QStringList ffmpegArgs;
    };
    const QStringList title{QStringLiteral("-metadata"), QStringLiteral("title=TitleQQ")};
    const Case cases[] = {
        {"song.m4a", title + QStringList{QStringLiteral("-c:a"), QStringLiteral("aac")}},
        {"clip.mp4", title},
    };
    NoObserver observer;
    library::MediaImporter importer(observer, library::MediaSources::withoutIndex());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        const QString made = path.endsWith(QLatin1String(".mp4"))
                                 ? testsupport::makeClip(path, {1.0, 64, 48, 10, false, QStringLiteral("libx264"),
                                                                QStringLiteral("aac"), c.ffmpegArgs})
                                 : testsupport::makeTone(path, 0.5, c.ffmpegArgs);
        ASSERT_FALSE(made.isEmpty());
        ASSERT_TRUE(spoilPlaceholder(path));
        const IKImageItemPtr record = importer.readFile(path, library::ImportMode::SingleFile);
        ASSERT_TRUE(record);
        EXPECT_EQ(record->fileTitle(), QStringLiteral("Title\uFFFD\uFFFD"));
    }
}

} // namespace
