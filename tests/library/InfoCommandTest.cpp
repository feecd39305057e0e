// tagmoor-cli info: the records of files and folders as JSON and as text.
#include "library/RecordJson.h"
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

// Passes one file and one folder on the same command line and reads stdout as a JSON array. The
// folder is searched to its depths: itunes10.mp3 lies one level down in music/sub and must still
// appear.
TEST(InfoCommand, JsonArrayWithPublicKeys)
{
    REQUIRE_CORPUS();
    QTemporaryDir home;
    // One mkpath call creates both music and music/sub, so the two audio copies below have their
    // folders.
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
    // One file named directly, one in music and one in music/sub make 3. The assertion ends the
    // test here on a wrong count, before records[0] is read.
    ASSERT_EQ(records.size(), 3);

    // The first argument's record is expected first. The order of the two folder records is not
    // relied on; they are looked up by name further down.
    const QJsonObject v = records[0].toObject();
    EXPECT_EQ(v.value("name").toString(), QStringLiteral("with-gps.mov"));
    EXPECT_EQ(v.value("make").toString(), QStringLiteral("Apple"));
    EXPECT_NEAR(v.value("latitude").toDouble(), 32.0929, 1e-6);
    EXPECT_NEAR(v.value("longitude").toDouble(), 34.862, 1e-6);
    EXPECT_NEAR(v.value("altitude").toDouble(), 28.516, 1e-6);
    // The type is checked first because toInt() on a JSON string would just give 0 and hide the
    // reason for a mismatch.
    EXPECT_TRUE(v.value("pixelWidth").isDouble());
    EXPECT_EQ(v.value("pixelWidth").toInt(), 568);
    EXPECT_EQ(v.value("pixelHeight").toInt(), 320);
    EXPECT_NEAR(v.value("duration").toDouble(), 4.0, 0.1);
    // Comparing with QJsonValue(1) also checks the type: the string "1" would not be equal.
    EXPECT_EQ(v.value("channels"), QJsonValue(1));
    // Absent fields are left out; dates carry their offset.
    EXPECT_FALSE(v.contains("title"));
    EXPECT_FALSE(v.contains("artwork"));
    // No internal spelling leaks out.
    const QStringList internal = tagmoor::library::publicFieldNames();
    // The list holds the record's own field spellings, as the last test checks, so an output key
    // found in it means a field was written without its public name.
    for (const QString &key : v.keys())
        EXPECT_FALSE(internal.contains(key)) << key.toStdString();
    // The offset must be present and have a colon: 2019-05-04T10:20:30+02:00 matches, while an
    // ending of Z or +0200 does not.
    const QRegularExpression iso(QStringLiteral(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d[+-]\d\d:\d\d$)"));
    EXPECT_TRUE(iso.match(v.value("captureDate").toString()).hasMatch()) << v.value("captureDate").toString().toStdString();
    EXPECT_TRUE(iso.match(v.value("fileCreatedDate").toString()).hasMatch());

    QStringList names;
    for (const QJsonValue &record : records)
        names << record.toObject().value("name").toString();
    // These two checks also guard the loop below, which would pass without testing anything if
    // itunes10.mp3 were absent.
    EXPECT_TRUE(names.contains("itunes10.mp3"));
    EXPECT_TRUE(names.contains("MP3.mp3"));
    for (const QJsonValue &record : records) {
        const QJsonObject o = record.toObject();
        if (o.value("name") == QStringLiteral("itunes10.mp3")) {
            EXPECT_EQ(o.value("artwork").toObject(), (QJsonObject{{"width", 48}, {"height", 48}}));
            EXPECT_EQ(o.value("trackNumber").toString(), QStringLiteral("1/10"));
            EXPECT_EQ(o.value("albumArtist").toString(), QStringLiteral("Album Artist"));
            EXPECT_EQ(o.value("title").toString(), QStringLiteral("iTunes10MP3"));
            EXPECT_EQ(o.value("year").toString(), QStringLiteral("2011"));
            // An audio file has no pixel size.
            EXPECT_FALSE(o.contains("pixelWidth"));
        }
    }
}

// notes.txt is not created by this test, yet the run must still exit with 0 and leave that name
// out of stdout.
TEST(InfoCommand, TextBlocksAndUsageErrors)
{
    REQUIRE_CORPUS();
    QTemporaryDir home;
    const QString mp3 = testsupport::copyCorpus(QStringLiteral("audio/MP3.mp3"), home.path());
    const CliRun r = runCli(home, {"info", mp3, home.filePath(QStringLiteral("notes.txt"))});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QString text = QString::fromUtf8(r.out);
    EXPECT_TRUE(text.contains(QStringLiteral("title: ExifTool Test\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("name: MP3.mp3\n")));
    EXPECT_FALSE(text.contains(QStringLiteral("notes.txt")));

    // Usage errors exit with 1, both for a missing path and for an unknown option.
    EXPECT_EQ(runCli(home, {"info"}).code, 1);
    EXPECT_EQ(runCli(home, {"info", "--bogus"}).code, 1);
}

TEST(InfoCommand, EveryRecordFieldHasAPublicKeyAndSignsApply)
{
    // A field added to the record must be given its public key.
    const QStringList known = tagmoor::library::publicFieldNames();
// The field list macro expands this check once per record field, and #name turns the field's name
// into text. A field added to the list is thus tested without any edit here.
#define TAGMOOR_CHECK_FIELD(Type, name, setter) EXPECT_TRUE(known.contains(QStringLiteral(#name))) << #name;
    TAGMOOR_IKIMAGEITEM_FIELDS(TAGMOOR_CHECK_FIELD)
#undef TAGMOOR_CHECK_FIELD

    // South and west are negative; without a sign there is no location.
    tagmoor::IKImageItem record;
    // The setters take plain magnitudes; the sign is kept apart in the format fields, which are
    // still unset for the first conversion.
    record.setFilelatitude(27.34);
    record.setFilelongtitude(153.02);
    record.setFileAtitude(12.5);
    QJsonObject json = tagmoor::library::recordToJson(record);
    EXPECT_FALSE(json.contains("latitude"));
    EXPECT_FALSE(json.contains("altitude"));
    record.setLatitudeFormat(QStringLiteral("-"));
    record.setLongtitudeFormat(QStringLiteral("-"));
    record.setAtitudeFormat(QStringLiteral("+"));
    record.setFileChannels(QStringLiteral("2"));
    json = tagmoor::library::recordToJson(record);
    // The "-" format turns the stored 27.34 into -27.34, while "+" leaves the altitude at 12.5.
    EXPECT_DOUBLE_EQ(json.value("latitude").toDouble(), -27.34);
    EXPECT_DOUBLE_EQ(json.value("longitude").toDouble(), -153.02);
    EXPECT_DOUBLE_EQ(json.value("altitude").toDouble(), 12.5);
    // The record stores channels as the text "2", and the JSON must carry the number 2.
    EXPECT_EQ(json.value("channels"), QJsonValue(2));
    EXPECT_EQ(json.value("kind"), QJsonValue("Image"));
}

} // namespace
