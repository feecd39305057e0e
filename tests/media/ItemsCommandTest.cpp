/*
 * Runs the items command in two ways: by calling runItemsCommand with string streams, and by
 * starting the built program. Together the tests fix the text and JSON output and the exit codes:
 * 0 when the files were read, 2 when one could not be, and 1 when no file is given.
 */
#include "cli/ItemsCommand.h"
#include "support/TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

using tagmoor::cli::runItemsCommand;

TEST(ItemsCommand, ListsTheGpsMovieItemsAndTracks)
{
    REQUIRE_CORPUS();
    QString out, err;
    QTextStream o(&out), e(&err);
    // The flag after the paths selects JSON; false gives the text listing.
    EXPECT_EQ(runItemsCommand({testsupport::corpus("video/with-gps.mov")}, false, o, e), 0);
    for (const char *expected : {"mdta/com.apple.quicktime.location.ISO6709", "+32.0929+034.8620+028.516/",
                                 "mdta/com.apple.quicktime.make", "Apple", "mdta/com.apple.quicktime.model", "iPhone 6",
                                 "mdta/com.apple.quicktime.software", "12.3", "mdta/com.apple.quicktime.creationdate",
                                 "2019-07-24T11:25:40+0300", "'avc1' 568x320", "'aac '"})
        EXPECT_TRUE(out.contains(expected)) << expected << "\n" << out.toStdString();
    EXPECT_TRUE(err.isEmpty());
}

TEST(ItemsCommand, JsonDescribesItemsWithTypesAndDataPrefixes)
{
    REQUIRE_CORPUS();
    QString out, err;
    QTextStream o(&out), e(&err);
    const QString missing = QStringLiteral("/nonexistent/file.mov");
    // One missing file makes the result 2 but does not stop the run: both files still get an
    // entry, in the order given.
    EXPECT_EQ(runItemsCommand({testsupport::corpus("audio/has-tags.m4a"), missing}, true, o, e), 2);
    const QJsonArray files = QJsonDocument::fromJson(out.toUtf8()).array();
    ASSERT_EQ(files.size(), 2);
    const QJsonArray items = files[0].toObject().value("items").toArray();
    bool sawCover = false;
    for (const QJsonValue &v : items) {
        const QJsonObject it = v.toObject();
        if (it.value("identifier").toString() == "itsk/covr") {
            sawCover = true;
            EXPECT_EQ(it.value("type").toString(), "data");
            // A picture is described by its size and some hex digits, since raw bytes do not fit
            // into JSON.
            EXPECT_GT(it.value("value").toObject().value("size").toInt(), 0);
            EXPECT_FALSE(it.value("value").toObject().value("hex").toString().isEmpty());
        }
    }
    // Without this check a list that has no cover would pass, as the loop would test nothing.
    EXPECT_TRUE(sawCover);
    EXPECT_FALSE(files[1].toObject().value("readable").toBool());
    EXPECT_TRUE(err.contains(missing));
}

TEST(ItemsCommand, TheBuiltProgramRegistersTheCommand)
{
    REQUIRE_CORPUS();
    // The path is put together at compile time from the build directory, so the program must be
    // built before this test runs.
    const QString cli = QStringLiteral(TAGMOOR_BUILD_DIR "/src/cli/tagmoor-cli");
    // --json stands before the command name, which also checks that the program passes this option
    // on to the command.
    const testsupport::ProcessResult r = testsupport::run(cli, {"--json", "items", testsupport::corpus("video/with-gps.mov")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QJsonArray files = QJsonDocument::fromJson(r.out).array();
    ASSERT_EQ(files.size(), 1);
    QStringList ids;
    for (const QJsonValue &v : files[0].toObject().value("items").toArray())
        ids.append(v.toObject().value("identifier").toString());
    EXPECT_TRUE(ids.contains("mdta/com.apple.quicktime.location.ISO6709"));
    EXPECT_TRUE(ids.contains("mdta/com.apple.quicktime.creationdate"));
    // Calling the command without a path is a usage error and has its own code, apart from the 2
    // for an unreadable file.
    EXPECT_EQ(testsupport::run(cli, {"items"}).exitCode, 1);
}
