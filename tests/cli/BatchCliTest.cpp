// tagmoor-cli rename, dates and dates-from-names: lines, JSON, dry runs and exit codes.
#include "support/CliRunner.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using testsupport::CliRun;
using testsupport::runCli;

// Runs the batch commands on small generated media files in a temporary home and checks printed
// lines, exit codes and the resulting files. The steps of a test build on each other: a rename has
// to happen before its undo, and a dated copy has to exist before it can be shifted. Code 1 marks
// a wrong command line, 2 a value that is refused, and 4 a run in which a file was refused or
// skipped.
TEST(BatchCli, RenameDryRunRenameAndUndo)
{
    QTemporaryDir home;
    const QString dir = home.path() + QStringLiteral("/media");
    QDir().mkpath(dir);
    // Both files get the same title, with a slash in it, so one template run shows the cleaning of
    // names and the handling of a clash.
    const QString a = testsupport::makeTone(dir + QStringLiteral("/a.mp3"), 0.2, {"-metadata", "title=Sea/Sun"});
    const QString b = testsupport::makeTone(dir + QStringLiteral("/b.mp3"), 0.2, {"-metadata", "title=Sea/Sun"});
    const QStringList names = {"a.mp3", "b.mp3"};

    CliRun r = runCli(home, {"rename", "--template", "{Title}", "--dry-run", a, b});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // The slash is dropped, giving "SeaSun" for both. The second would collide with the first, so
    // it becomes "SeaSun 2", even though a dry run creates no file to collide with.
    EXPECT_EQ(r.outText(), a + " -> " + dir + "/SeaSun.mp3\n" + b + " -> " + dir + "/SeaSun 2.mp3\n");
    EXPECT_EQ(QDir(dir).entryList(QDir::Files), names) << "a dry run moves nothing";

    r = runCli(home, {"--json", "rename", "--text", "Trip", "--number", a, b});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // --number appends a six-digit counter that starts at 1 and follows the order of the
    // arguments.
    EXPECT_EQ(QDir(dir).entryList(QDir::Files), QStringList({"Trip000001.mp3", "Trip000002.mp3"}));
    EXPECT_TRUE(r.outText().contains(QStringLiteral("\"ok\": true")));

    // Undo takes no files: it works from what the earlier run recorded, in a separate call that
    // shares only the home folder.
    r = runCli(home, {"rename", "--undo"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(QDir(dir).entryList(QDir::Files), names);

    // --text and --template exclude each other, so this is a usage error. The file is back under
    // its first name thanks to the undo above, which the next call relies on too.
    r = runCli(home, {"rename", "--text", "x", "--template", "{Title}", a});
    EXPECT_EQ(r.code, 1);
    // An empty text is a valid command line, so the refusal comes for the file and gives 4, not 1.
    r = runCli(home, {"rename", "--text", "", a});
    EXPECT_EQ(r.code, 4) << "an empty name is refused for the file";
    EXPECT_TRUE(r.err.contains(QStringLiteral("the name is empty")));
}

TEST(BatchCli, DatesSetShiftAndNames)
{
    QTemporaryDir home;
    const QString dir = home.path() + QStringLiteral("/media");
    const QString out = home.path() + QStringLiteral("/out");
    QDir().mkpath(dir);
    const QString a = testsupport::makeTone(dir + QStringLiteral("/a.mp3"), 0.2);

    // A year alone is not a full date, and below a negative amount is refused even though --add
    // and --subtract exist for the direction. Both give 2.
    CliRun r = runCli(home, {"--storage", out, "dates", "set", "2019", a});
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.err.contains(QStringLiteral("Input the valid date format"))) << r.err.toStdString();
    r = runCli(home, {"--storage", out, "dates", "shift", "--add", "--days", "-1", a});
    EXPECT_EQ(r.code, 2);

    r = runCli(home, {"--storage", out, "dates", "set", "2019-05-04 12:00:00", a});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // The date goes in with dashes and is printed with colons, as in the tag that is read back
    // below.
    EXPECT_TRUE(r.outText().endsWith(QStringLiteral(" -> 2019:05:04 12:00:00\n"))) << r.outText().toStdString();
    // The new date is checked on a copy in the storage folder.
    const QString copy = out + QStringLiteral("/a.mp3");
    EXPECT_EQ(testsupport::exiftool(copy).value("ID3v2_3:RecordingDates").toString(), QStringLiteral("2019:05:04 12:00:00"));

    // Works on the dated copy, as its start value is known: 12:00:00 less one second is 11:59:59.
    r = runCli(home, {"--storage", out, "dates", "shift", "--subtract", "--seconds", "1", "--dry-run", copy});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.outText(), QStringLiteral("a.mp3: 2019:05:04 12:00:00 -> 2019:05:04 11:59:59\n"));

    // The name carries the date to be read: 20190504 and 123045 become 2019:05:04 12:30:45.
    const QString clip = testsupport::makeClip(dir + QStringLiteral("/VID_20190504_123045.mp4"), {.seconds = 0.5});
    // The clip and the MP3 go in together to show that one unsuitable file doesn't stop the other.
    // The JSON reports both, and the code turns to 4.
    r = runCli(home, {"--storage", out, "--json", "dates-from-names", clip, a});
    EXPECT_EQ(r.code, 4) << "the MP3 is skipped";
    EXPECT_TRUE(r.outText().contains(QStringLiteral("\"to\": \"2019:05:04 12:30:45\""))) << r.outText().toStdString();
    EXPECT_TRUE(r.outText().contains(QStringLiteral("\"error\": \"not a video\"")));
}
