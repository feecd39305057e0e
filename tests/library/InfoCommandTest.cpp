// tagmoor-cli info: the records of files and folders as JSON and as text.
#include "support/CliRunner.h"
#include "support/TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using testsupport::CliRun;
using testsupport::runCli;

TEST(InfoCommand, JsonArrayKeyedByRecordFields)
{
    REQUIRE_CORPUS();
    QTemporaryDir home;
    QDir(home.path()).mkpath(QStringLiteral("music/sub"));
    const QString video = testsupport::copyCorpus(QStringLiteral("video/with-gps.mov"), home.path());
    testsupport::copyCorpus(QStringLiteral("audio/itunes10.mp3"), home.filePath(QStringLiteral("music/sub")));
    testsupport::copyCorpus(QStringLiteral("audio/MP3.mp3"), home.filePath(QStringLiteral("music")));
    ASSERT_FALSE(video.isEmpty());

    const CliRun r = runCli(home, {"--json", "info", video, home.filePath(QStringLiteral("music"))});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(r.out, &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << r.out.toStdString();
    ASSERT_TRUE(doc.isArray());
    const QJsonArray records = doc.array();
    ASSERT_EQ(records.size(), 3);

    const QJsonObject v = records[0].toObject();
    EXPECT_EQ(v.value("fileName").toString(), QStringLiteral("with-gps.mov"));
    EXPECT_EQ(v.value("fileMake").toString(), QStringLiteral("Apple"));
    EXPECT_TRUE(v.value("filelatitude").isDouble());
    EXPECT_NEAR(v.value("filelatitude").toDouble(), 32.0929, 1e-6);
    EXPECT_TRUE(v.value("filePixWidth").isDouble());
    EXPECT_EQ(v.value("filePixWidth").toInt(), 568);
    EXPECT_EQ(v.value("fileChannels"), QJsonValue(1));
    // Absent fields are left out; dates carry their offset.
    EXPECT_FALSE(v.contains("fileTitle"));
    EXPECT_FALSE(v.contains("fileImage"));
    EXPECT_FALSE(v.contains("cameraItem"));
    const QRegularExpression iso(QStringLiteral(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d[+-]\d\d:\d\d$)"));
    EXPECT_TRUE(iso.match(v.value("shootDate").toString()).hasMatch()) << v.value("shootDate").toString().toStdString();
    EXPECT_TRUE(iso.match(v.value("fileCreateDate").toString()).hasMatch());

    QStringList names;
    for (const QJsonValue &record : records)
        names << record.toObject().value("fileName").toString();
    EXPECT_TRUE(names.contains("itunes10.mp3"));
    EXPECT_TRUE(names.contains("MP3.mp3"));
    for (const QJsonValue &record : records) {
        const QJsonObject o = record.toObject();
        if (o.value("fileName") == QStringLiteral("itunes10.mp3")) {
            EXPECT_EQ(o.value("fileImage").toObject(), (QJsonObject{{"width", 48}, {"height", 48}}));
            EXPECT_EQ(o.value("fileAlbumArist").toString(), QStringLiteral("1/10"));
        }
    }
}

TEST(InfoCommand, TextBlocksAndUsageErrors)
{
    REQUIRE_CORPUS();
    QTemporaryDir home;
    const QString mp3 = testsupport::copyCorpus(QStringLiteral("audio/MP3.mp3"), home.path());
    const CliRun r = runCli(home, {"info", mp3, home.filePath(QStringLiteral("notes.txt"))});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QString text = QString::fromUtf8(r.out);
    EXPECT_TRUE(text.contains(QStringLiteral("fileTitle: ExifTool Test\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("fileName: MP3.mp3\n")));
    EXPECT_FALSE(text.contains(QStringLiteral("notes.txt")));

    EXPECT_EQ(runCli(home, {"info"}).code, 1);
    EXPECT_EQ(runCli(home, {"info", "--bogus"}).code, 1);
}

} // namespace
