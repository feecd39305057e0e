// File names that are not UTF-8 (Linux names are bytes): reached from the
// command line and from a folder scan, shown with replacement characters,
// read and saved like any other name, their outputs given valid UTF-8 names.
#include "platform/NativeFile.h"
#include "platform/NativePath.h"

#include "support/CliRunner.h"
#include "support/TestSupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

using namespace tagmoor;

namespace {

// SHA-256 of the file at a path that may carry bytes that are not UTF-8.
QByteArray nativeHash(const QString &path)
{
    QFile file;
    if (!openFile(file, path, QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex();
}

// Copies a corpus file to folder under the name's raw bytes (a copy made in staging moved there).
QString copyUnderBytes(const QString &relative, const QString &staging, const QString &folder, const QByteArray &name)
{
    const QString plain = testsupport::copyCorpus(relative, staging);
    const QString path = folder + QLatin1Char('/') + decodePath(name);
    if (plain.isEmpty() || std::rename(encodePath(plain).constData(), encodePath(path).constData()) != 0)
        return {};
    return path;
}

// QDir (and so QTemporaryDir) cannot remove names that are not UTF-8.
void removeTree(const QString &folder)
{
    for (const FolderEntry &entry : folderEntries(folder)) {
        const QString path = folder + QLatin1Char('/') + entry.name;
        if (entry.isFolder)
            removeTree(path);
        else
            ::unlink(encodePath(path).constData());
    }
    ::rmdir(encodePath(folder).constData());
}

// exiftool's tags without the file system's (name, folder, dates) and the path.
QJsonObject tagsOnly(QJsonObject tags)
{
    for (const QString &key : tags.keys())
        if (key.startsWith(QLatin1String("System:")) || key == QLatin1String("SourceFile"))
            tags.remove(key);
    return tags;
}

class ByteNames : public ::testing::Test
{
protected:
    void SetUp() override
    {
        REQUIRE_CORPUS();
        m_sources = m_dir.filePath(QStringLiteral("sources"));
        m_storage = m_dir.filePath(QStringLiteral("storage"));
        ASSERT_TRUE(QDir().mkpath(m_sources));
        ASSERT_TRUE(QDir().mkpath(m_storage));
    }

    void TearDown() override { removeTree(m_sources); }

    testsupport::CliRun cli(const QString &storage, QList<QByteArray> arguments)
    {
        arguments.prepend(encodePath(storage));
        arguments.prepend("--storage");
        return testsupport::runCliWithBytes(m_home, arguments);
    }

    QJsonArray info(const QByteArray &path)
    {
        const testsupport::CliRun run = cli(m_storage, {"--json", "info", path});
        EXPECT_EQ(run.code, 0) << run.err.toStdString();
        return QJsonDocument::fromJson(run.out).array();
    }

    QTemporaryDir m_home;
    QTemporaryDir m_dir;
    QString m_sources;
    QString m_storage;
};

TEST_F(ByteNames, ReadAndSavedAsUnderAPlainName)
{
    struct Case {
        const char *corpusFile;
        const char *extension;
    };
    // MP3 and FLAC go through the in-process writers, MPEG-4 audio through the ffmpeg program.
    const Case cases[] = {{"audio/MP3.mp3", "mp3"}, {"audio/FLAC.flac", "flac"}, {"audio/QuickTime.m4a", "m4a"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.corpusFile);
        const QByteArray name = QByteArray("caf\xe9.") + c.extension;
        const QString source = copyUnderBytes(QString::fromLatin1(c.corpusFile), m_dir.path(), m_sources, name);
        ASSERT_FALSE(source.isEmpty());
        const QByteArray hash = nativeHash(source);
        ASSERT_FALSE(hash.isEmpty());
        const QString shownName = QStringLiteral("caf\uFFFD.") + QLatin1String(c.extension);

        const QJsonArray records = info(encodePath(source));
        ASSERT_EQ(records.size(), 1);
        const QJsonObject record = records.first().toObject();
        EXPECT_EQ(record.value(QStringLiteral("name")).toString(), shownName);
        EXPECT_EQ(record.value(QStringLiteral("path")).toString(), m_sources + QLatin1Char('/') + shownName);
        EXPECT_FALSE(record.value(QStringLiteral("title")).toString().isEmpty());
        EXPECT_FALSE(record.value(QStringLiteral("size")).toString().isEmpty());
        // Every JSON result shows the name so, never as lone surrogate escapes.
        const testsupport::CliRun items = cli(m_storage, {"--json", "items", encodePath(source)});
        ASSERT_EQ(items.code, 0) << items.err.toStdString();
        EXPECT_FALSE(items.out.contains("\\udc")) << items.out.left(400).toStdString();
        EXPECT_TRUE(items.outText().contains(shownName));

        // The same save of a plain-named copy into a second storage folder is the reference.
        const QString referenceStorage = m_dir.filePath(QStringLiteral("reference-") + QLatin1String(c.extension));
        ASSERT_TRUE(QDir().mkpath(referenceStorage));
        const QString plain = testsupport::copyCorpus(QString::fromLatin1(c.corpusFile), m_dir.path());
        const testsupport::CliRun reference = cli(referenceStorage, {"save", "--set", "title=Neu", plain.toUtf8()});
        ASSERT_EQ(reference.code, 0) << reference.err.toStdString();

        const testsupport::CliRun saved = cli(m_storage, {"save", "--set", "title=Neu", encodePath(source)});
        ASSERT_EQ(saved.code, 0) << saved.err.toStdString();
        const QString output = m_storage + QLatin1Char('/') + shownName;
        ASSERT_TRUE(QFileInfo(output).isFile()) << QDir(m_storage).entryList().join(u' ').toStdString();
        const QJsonObject tags = tagsOnly(testsupport::exiftool(output));
        EXPECT_TRUE(tags.contains(QStringLiteral("ItemList:Title")) || tags.contains(QStringLiteral("Vorbis:Title"))
                    || tags.contains(QStringLiteral("ID3v2_3:Title")));
        for (const QString &key : {QStringLiteral("ItemList:Title"), QStringLiteral("Vorbis:Title"),
                                   QStringLiteral("ID3v2_3:Title")}) {
            if (tags.contains(key)) {
                EXPECT_EQ(tags.value(key).toString(), QStringLiteral("Neu"));
            }
        }
        const QString referenceOutput = referenceStorage + QLatin1Char('/') + QFileInfo(plain).fileName();
        EXPECT_EQ(tags, tagsOnly(testsupport::exiftool(referenceOutput)));
        EXPECT_EQ(nativeHash(source), hash);
    }
}

TEST_F(ByteNames, FolderScanReachesThem)
{
    const QString folder = m_sources + QLatin1Char('/') + decodePath("sub\xfe");
    ASSERT_EQ(::mkdir(encodePath(folder).constData(), 0755), 0);
    const QString inner = copyUnderBytes(QStringLiteral("audio/MP3.mp3"), m_dir.path(), folder, "caf\xe9.mp3");
    ASSERT_FALSE(inner.isEmpty());
    ASSERT_FALSE(testsupport::copyCorpus(QStringLiteral("audio/MP3.mp3"), m_sources).isEmpty());

    const QJsonArray records = info(m_sources.toUtf8());
    QStringList paths;
    for (const QJsonValue &record : records) {
        paths << record.toObject().value(QStringLiteral("path")).toString();
        EXPECT_EQ(record.toObject().value(QStringLiteral("artist")).toString(), QStringLiteral("Phil Harvey"));
    }
    EXPECT_EQ(paths, (QStringList{m_sources + QStringLiteral("/MP3.mp3"),
                                  m_sources + QStringLiteral("/sub\uFFFD/caf\uFFFD.mp3")}));
}

TEST_F(ByteNames, StorageFolderNamedSo)
{
    const QString plain = testsupport::copyCorpus(QStringLiteral("audio/MP3.mp3"), m_dir.path());
    ASSERT_FALSE(plain.isEmpty());
    // One that exists and one the run makes: both by their own bytes, no look-alike beside them.
    for (const QByteArray &name : {QByteArray("sto\xe9"), QByteArray("new\xe9/sub")}) {
        SCOPED_TRACE(name.toHex().toStdString());
        const QString storage = m_sources + QLatin1Char('/') + decodePath(name);
        if (!name.contains('/')) {
            ASSERT_EQ(::mkdir(encodePath(storage).constData(), 0755), 0);
        }
        const testsupport::CliRun run = cli(storage, {"save", "--set", "title=Neu", plain.toUtf8()});
        ASSERT_EQ(run.code, 0) << run.err.toStdString();
        EXPECT_TRUE(pathStatus(storage + QStringLiteral("/MP3.mp3")).isFile);
    }
    for (const FolderEntry &entry : folderEntries(m_sources))
        EXPECT_FALSE(entry.name.contains(QChar::ReplacementCharacter)) << entry.name.toStdString();
}

} // namespace
