// tagmoor-cli camera ... on the Directory Browse driver.
#include "CameraFixture.h"

#include "support/CliRunner.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace tagmoor {
namespace {

// Drives the camera command through runCli against a card folder that the fixture fills anew for
// each test. The tests that use camera() share one fixed set of leading options and add only a
// sub-command and its items. Exit code, JSON or text output and messages are then checked together
// with the files left on the card and in the storage folder. Deleting really removes files from
// the card, so within a test the refusals have to run before the commands that succeed.
class CameraCliTest : public CameraFixture
{
protected:
    // --yes is deliberately not among the shared options, so a delete sent through here stops at
    // its question. A test that wants the answer given builds its own command line.
    testsupport::CliRun camera(const QStringList &arguments)
    {
        return testsupport::runCli(home, QStringList{QStringLiteral("--storage"), storage(), QStringLiteral("camera"),
                                                     QStringLiteral("--camera"), QStringLiteral("Directory Browse"),
                                                     QStringLiteral("--port"), QStringLiteral("disk:") + card()} +
                                             arguments);
    }
};

TEST_F(CameraCliTest, ItemsListFolderNameTypeAndSize)
{
    const testsupport::CliRun run = camera({QStringLiteral("items"), QStringLiteral("--json")});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    const QJsonArray items = QJsonDocument::fromJson(run.out).array();
    // Everything on the card is listed, the movie and the DNG included, so the count equals the
    // table's size.
    ASSERT_EQ(items.size(), int(std::size(kCard)));
    QStringList seen;
    for (const QJsonValue &value : items) {
        const QJsonObject item = value.toObject();
        // The folder comes with a leading slash, so "/DCIM/101TEST" and "IMG_0001.JPG" join to the
        // full device path. mid(1) below drops that slash again because card() puts its own before
        // the path.
        const QString path = item[QStringLiteral("folder")].toString() + QLatin1Char('/') + item[QStringLiteral("name")].toString();
        seen << path;
        EXPECT_EQ(item[QStringLiteral("size")].toInteger(), QFileInfo(card(path.mid(1))).size()) << path.toStdString();
        EXPECT_FALSE(item[QStringLiteral("mimeType")].toString().isEmpty());
    }
    // IMG_0001.JPG exists in both folders, so only the folder part tells the two items apart.
    EXPECT_TRUE(seen.contains(QStringLiteral("/DCIM/101TEST/IMG_0001.JPG")));
    EXPECT_TRUE(seen.contains(QStringLiteral("/DCIM/100TEST/MVI_0003.MOV")));
}

TEST_F(CameraCliTest, ViewExifPrintsWhatPhotoPropertiesPrintsForTheSameFile)
{
    // The items are named without a leading slash here, while messages print them with one.
    const testsupport::CliRun run = camera({QStringLiteral("view-exif"), QStringLiteral("--json"),
                                            QStringLiteral("DCIM/100TEST/IMG_0001.JPG"),
                                            QStringLiteral("DCIM/100TEST/MVI_0003.MOV")});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    // A movie among the photos is skipped, not failed: the exit code stays 0, and the note goes to
    // the error stream so that the output remains valid JSON.
    EXPECT_TRUE(run.err.contains(QStringLiteral("/DCIM/100TEST/MVI_0003.MOV: skipped"))) << run.err.toStdString();
    const QJsonArray shown = QJsonDocument::fromJson(run.out).array();
    ASSERT_EQ(shown.size(), 1);

    // The expected values come from the photo command run on the card's own file, so nothing about
    // the picture's metadata is hard-coded here.
    const testsupport::CliRun direct = testsupport::runCli(
        home, {QStringLiteral("photo"), QStringLiteral("properties"), QStringLiteral("--json"),
               card(QStringLiteral("DCIM/100TEST/IMG_0001.JPG"))});
    ASSERT_EQ(direct.code, 0);
    const QJsonObject expected = QJsonDocument::fromJson(direct.out).array().at(0).toObject();
    const QJsonObject actual = shown.at(0).toObject();
    // The path is the one field that must differ: camera items are shown from a copy in the
    // storage folder, not from the card.
    EXPECT_EQ(actual[QStringLiteral("path")].toString(), storage() + QStringLiteral("/IMG_0001.JPG"));
    EXPECT_EQ(actual[QStringLiteral("type")], expected[QStringLiteral("type")]);
    EXPECT_EQ(actual[QStringLiteral("properties")], expected[QStringLiteral("properties")]);
    // Two missing or empty objects would also compare equal above, so this makes sure there was
    // something to compare.
    EXPECT_FALSE(actual[QStringLiteral("properties")].toObject().isEmpty());
}

TEST_F(CameraCliTest, DownloadDeleteAndTheirRefusals)
{
    struct Case {
        const char *what;
        QStringList arguments;
        int code;
        const char *errContains;
    };
    // Code 2 is for a well-formed request that is stopped, by an unanswered question or an item
    // that isn't there. Code 1 is for a command line that is itself wrong.
    const Case cases[] = {
        {"delete without --yes asks and stops", {QStringLiteral("delete"), QStringLiteral("DCIM/100TEST/IMG_0001.JPG")}, 2,
         "alert: Are you sure you want to delete the selected photo ?"},
        {"an item not on the device", {QStringLiteral("download"), QStringLiteral("DCIM/100TEST/NOPE.JPG")}, 2,
         "no item \"DCIM/100TEST/NOPE.JPG\""},
        {"a sub-command without items", {QStringLiteral("download")}, 1, "no ITEM given"},
        {"--edit with another sub-command", {QStringLiteral("--edit"), QStringLiteral("items")}, 1, "--edit goes with download"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const testsupport::CliRun run = camera(c.arguments);
        EXPECT_EQ(run.code, c.code);
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.errContains))) << run.err.toStdString();
    }
    // Checked after all the refusals and before anything succeeds: the photo from the unanswered
    // delete is still there, and no refused download left a file behind.
    EXPECT_TRUE(QFileInfo::exists(card(QStringLiteral("DCIM/100TEST/IMG_0001.JPG"))));
    EXPECT_TRUE(storageFiles().isEmpty());

    // Both items have the same name on the device. The first keeps it, and the second gets " 2"
    // before its extension instead of replacing the first.
    testsupport::CliRun run = camera({QStringLiteral("download"), QStringLiteral("DCIM/100TEST/IMG_0001.JPG"),
                                      QStringLiteral("DCIM/101TEST/IMG_0001.JPG")});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_EQ(run.outText(), QStringLiteral("/DCIM/100TEST/IMG_0001.JPG -> %1/IMG_0001.JPG\n"
                                            "/DCIM/101TEST/IMG_0001.JPG -> %1/IMG_0001 2.JPG\n")
                                 .arg(storage()));

    // --yes is a global option and stands before the command. The item has a leading slash this
    // time, which is accepted as well.
    run = testsupport::runCli(home, {QStringLiteral("--yes"), QStringLiteral("camera"), QStringLiteral("--camera"),
                                     QStringLiteral("Directory Browse"), QStringLiteral("--port"),
                                     QStringLiteral("disk:") + card(), QStringLiteral("delete"),
                                     QStringLiteral("/DCIM/100TEST/IMG_0001.JPG")});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(card(QStringLiteral("DCIM/100TEST/IMG_0001.JPG"))));
    // Deleting by full path must leave the photo with the same name in the other folder alone.
    EXPECT_TRUE(QFileInfo::exists(card(QStringLiteral("DCIM/101TEST/IMG_0001.JPG"))));
}

// Needs neither the card nor the corpus, so it doesn't use the fixture. Finding no device is a
// success with empty output, not an error.
TEST(CameraCli, ListWithoutDevicesPrintsNothing)
{
    QTemporaryDir home;
    const testsupport::CliRun run = testsupport::runCli(home, {QStringLiteral("camera"), QStringLiteral("list")});
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.isEmpty());
}

} // namespace
} // namespace tagmoor
