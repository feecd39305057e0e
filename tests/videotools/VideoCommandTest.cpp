// tagmoor-cli video, in-process: argument words, import and selection, the
// outputs listed and the exit codes.
#include "app/RecordingServices.h"
#include "cli/CliRunner.h"
#include "cli/CommandRegistry.h"
#include "cli/ExitCode.h"
#include "cli/VideoCommand.h"
#include "platform/MemoryDefaultsStore.h"
#include "platform/PosixFileDates.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace tagmoor;
using namespace tagmoor::cli;
using tagmoor::videotools::VideoTool;

namespace {

// err carries more than error messages: the reveal lines and the alert text are looked for there
// too, while out holds the JSON list of outputs when --json is given.
struct Result {
    int code;
    QString out;
    QString err;
};

// Runs one command line, given without the program name, against services built afresh for this
// call. Files on disk do carry over, so a test that calls it twice with the same storage folder
// still has the earlier outputs there.
Result runCli(const QString &home, const QStringList &arguments)
{
    CommandRegistry registry;
    registerCommands(registry);
    MemoryDefaultsStore defaults;
    PosixFileDates fileDates;
    FixedVersionSource version;
    QString out, err;
    QTextStream outStream(&out), errStream(&err);
    Console console(outStream, errStream);
    const CliPlatform platform{defaults, fileDates, version, home};
    const int code = CliRunner(registry, console).run(arguments, platform);
    return {code, out, err};
}

// Parses the whole of out as one JSON document. Other text mixed in, or no JSON at all, gives a
// null document and so an empty list, and it is the caller's comparison that then fails.
QStringList jsonOutputs(const Result &r)
{
    QStringList list;
    for (const QJsonValue &v : QJsonDocument::fromJson(r.out.toUtf8()).object().value("outputs").toArray())
        list << v.toString();
    return list;
}

} // namespace

TEST(VideoCommand, WordsMapToTheMenuTitles)
{
    // An empty title marks a tool that takes no choice word. Words match whatever their case (MOV,
    // 20x), but the title must come out in the menu's spelling, because the title lookups are
    // case-sensitive. The last row has two paths, to show that more than one is accepted.
    const struct {
        QStringList args;
        VideoTool tool;
        const char *title;
    } cases[] = {
        {{"convert", "mp4", "a"}, VideoTool::Convert, "Convert to MP4"},
        {{"convert", "MOV", "a"}, VideoTool::Convert, "Convert to MOV"},
        {{"convert", "m4v", "a"}, VideoTool::Convert, "Convert to M4V"},
        {{"compress", "high", "a"}, VideoTool::Compress, "High video quality"},
        {{"compress", "medium", "a"}, VideoTool::Compress, "Medium video quality"},
        {{"compress", "low", "a"}, VideoTool::Compress, "Low video quality"},
        {{"remove-audio", "a"}, VideoTool::RemoveAudio, ""},
        {{"extract-audio", "a"}, VideoTool::ExtractAudio, ""},
        {{"gif", "a"}, VideoTool::Gif, ""},
        {{"speed", "0.2X", "a"}, VideoTool::Speed, "0.2X"},
        {{"speed", "20x", "a"}, VideoTool::Speed, "20X"},
        {{"slow", "0.5X", "a"}, VideoTool::SlowDown, "0.5X"},
        {{"frames", "5-per-second", "a"}, VideoTool::Frames, "5 pics per second"},
        {{"frames", "1-per-second", "a"}, VideoTool::Frames, "1 picture per second"},
        {{"frames", "every-5-seconds", "a"}, VideoTool::Frames, "1 picture every 5 seconds"},
        {{"frames", "every-10-seconds", "a"}, VideoTool::Frames, "1 picture every 10 seconds"},
        {{"frames", "every-30-seconds", "a", "b"}, VideoTool::Frames, "1 picture every 30 seconds"},
    };
    for (const auto &c : cases) {
        QString error;
        const auto invocation = VideoCommand::parse(c.args, &error);
        // Has to end the test on failure, as the lines below dereference invocation.
        ASSERT_TRUE(invocation) << c.args.join(' ').toStdString() << ": " << error.toStdString();
        EXPECT_EQ(invocation->tool, c.tool);
        EXPECT_EQ(invocation->senderTitle, QString::fromLatin1(c.title));
        EXPECT_EQ(invocation->paths.last(), c.args.last());
    }
    // The entries are wrong in different ways: no words, an unknown tool, a factor speed lacks, a
    // factor speed has but slow lacks, an unknown container, and two commands without a path.
    for (const QStringList &bad : {QStringList{}, QStringList{"rotate", "a"}, QStringList{"speed", "3X", "a"},
                                   QStringList{"slow", "2X", "a"}, QStringList{"convert", "avi", "a"},
                                   QStringList{"gif"}, QStringList{"compress", "low"}}) {
        QString error;
        EXPECT_FALSE(VideoCommand::parse(bad, &error)) << bad.join(' ').toStdString();
        EXPECT_FALSE(error.isEmpty());
    }
}

TEST(VideoCommand, ImportsSelectsAllAndWaitsForEveryOutput)
{
    QTemporaryDir dir;
    testsupport::ClipOptions options;
    options.seconds = 1.5;
    options.width = 64;
    options.height = 48;
    const QString a = testsupport::makeClip(dir.filePath("Videos/Trip/a.mp4"), options);
    const QString b = testsupport::makeClip(dir.filePath("Videos/Trip/day2/b.mov"), options);
    // An empty path stands for a clip that could not be made; without both clips the checks below
    // mean nothing.
    ASSERT_FALSE(a.isEmpty() || b.isEmpty());
    const QString storage = dir.filePath("out");

    // A folder: its tree is mirrored by compression.
    Result r = runCli(dir.path(), {"--storage", storage, "--json", "video", "compress", "low", dir.filePath("Videos/Trip")});
    ASSERT_EQ(r.code, ExitDone) << r.err.toStdString();
    QStringList outputs = jsonOutputs(r);
    outputs.sort();
    // The imported folder's own name is part of the mirrored tree, so paths start at Trip. The
    // list was sorted first, so this holds in whatever order the two clips are reported.
    EXPECT_EQ(outputs, (QStringList{storage + "/Trip/a.mp4", storage + "/Trip/day2/b.mov"}));

    // Files: the GIFs of both, the first revealed.
    r = runCli(dir.path(), {"--storage", storage, "--json", "video", "gif", a, b});
    ASSERT_EQ(r.code, ExitDone) << r.err.toStdString();
    // Not sorted: outputs are expected in the order of the arguments. Both land directly in the
    // storage folder, although b.mov comes from day2.
    EXPECT_EQ(jsonOutputs(r), (QStringList{storage + "/a.gif", storage + "/b.gif"}));
    EXPECT_TRUE(r.err.contains("reveal: " + storage + "/a.gif"));
    // The list of outputs goes to out, so b.gif in err would mean a second reveal.
    EXPECT_FALSE(r.err.contains("b.gif"));
}

TEST(VideoCommand, NothingImportedStopsAtTheAlert)
{
    QTemporaryDir dir;
    QFile notes(dir.filePath("notes.txt")); // exists, but is no media file
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.close();
    const Result r = runCli(dir.path(), {"--storage", dir.filePath("out"), "video", "gif", dir.filePath("notes.txt")});
    // The command words are valid, so parsing succeeds; the import then yields nothing to select,
    // and the tool's alert decides the exit code.
    EXPECT_EQ(r.code, ExitAlert);
    EXPECT_TRUE(r.err.contains("No Item has been selected")) << r.err.toStdString();
    // x.mov does not exist, yet the outcome is a usage error: 3X is refused as a word before the
    // path matters.
    const Result usage = runCli(dir.path(), {"video", "speed", "3X", "x.mov"});
    EXPECT_EQ(usage.code, ExitUsage);
    EXPECT_TRUE(usage.err.contains("0.2X|0.5X|1X|2X|4X|8X|20X")) << usage.err.toStdString();
}
