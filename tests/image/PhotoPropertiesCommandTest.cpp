/*
 * Runs the photo properties command in two ways: in-process through runCommand, which collects
 * status and both streams in a CommandRun, and as the built tagmoor-cli program. Together the
 * tests fix the exit status (0 for readable input, 2 when a file fails, 1 for wrong usage), the
 * indented text layout and the shape of the JSON array. The no-paths test reads no sample file;
 * the others begin with REQUIRE_CORPUS.
 */
#include "cli/PhotoPropertiesCommand.h"

#include "support/TestSupport.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

struct CommandRun {
    // No test expects -1, so a status that was never set cannot pass.
    int status = -1;
    QString out;
    QString err;
};

CommandRun runCommand(const QStringList &paths, bool json)
{
    CommandRun run;
    // Both streams write into strings owned by run, which is declared first and therefore outlives
    // them.
    QTextStream out(&run.out), err(&run.err);
    run.status = tagmoor::cli::runPhotoPropertiesCommand(paths, json, out, err);
    return run;
}

TEST(PhotoPropertiesCommand, PrintsTypeCountAndGroups)
{
    REQUIRE_CORPUS();
    const CommandRun run = runCommand({testsupport::corpus("photo/DSCN0010.jpg")}, false);
    // The variable only has to exist; its value is not looked at.
    if (qEnvironmentVariableIsSet("TAGMOOR_DUMP"))
        fprintf(stderr, "%s\n", qPrintable(run.out));
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.out.contains(QLatin1String("type: public.jpeg")));
    EXPECT_TRUE(run.out.contains(QLatin1String("count: 1")));
    EXPECT_TRUE(run.out.contains(QLatin1String("  {GPS}\n")));
    // Four spaces put the key one level below its group, and the newline rules out a longer value
    // that merely starts with N.
    EXPECT_TRUE(run.out.contains(QLatin1String("    LatitudeRef = N\n")));
}

TEST(PhotoPropertiesCommand, JsonHoldsOneEntryPerReadableFileAndReportsTheOthers)
{
    REQUIRE_CORPUS();
    const QString photo = testsupport::corpus("photo/DSCN0010.jpg");
    const QString notImage = testsupport::corpus("bad/segfault.wav");
    const CommandRun run = runCommand({photo, notImage}, true);
    // A failing file does not stop the run: the status becomes 2, the path goes to err, and the
    // good file still gets its entry.
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.err.contains(notImage));
    const QJsonArray array = QJsonDocument::fromJson(run.out.toUtf8()).array();
    ASSERT_EQ(array.size(), 1);
    const QJsonObject entry = array[0].toObject();
    EXPECT_EQ(entry[QStringLiteral("type")].toString(), QStringLiteral("public.jpeg"));
    const QJsonObject tiff = entry[QStringLiteral("properties")].toObject()[QStringLiteral("{TIFF}")].toObject();
    EXPECT_EQ(tiff[QStringLiteral("Make")].toString(), QStringLiteral("NIKON"));
}

TEST(PhotoPropertiesCommand, NoPathsIsAUsageError)
{
    EXPECT_EQ(runCommand({}, false).status, 1);
}

TEST(PhotoPropertiesCommand, RegisteredInTheProgram)
{
    REQUIRE_CORPUS();
    const QString program = QStringLiteral(TAGMOOR_BUILD_DIR "/src/cli/tagmoor-cli");
    if (!QFile::exists(program))
        GTEST_SKIP() << "tagmoor-cli not built";
    const auto result = testsupport::run(program, {QStringLiteral("--json"), QStringLiteral("photo"), QStringLiteral("properties"),
                                                   testsupport::corpus("photo/IPTC.jpg")});
    EXPECT_EQ(result.exitCode, 0) << result.err.constData();
    const QJsonObject entry = QJsonDocument::fromJson(result.out).array().at(0).toObject();
    const QJsonObject iptc = entry[QStringLiteral("properties")].toObject()[QStringLiteral("{IPTC}")].toObject();
    EXPECT_TRUE(iptc[QStringLiteral("Keywords")].isArray());
    EXPECT_EQ(testsupport::run(program, {QStringLiteral("photo"), QStringLiteral("list")}).exitCode, 1);
}

} // namespace
