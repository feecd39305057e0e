/*
 * Maps an action word and its optional value to a video tool and a menu title, starts the tool
 * over the imported rows and waits for it to end. One static table feeds the parser, the help text
 * and the messages about wrong values, so they name the same words. After parsing and the path
 * check, run blocks in a local event loop until the tool reports finished. The notes, outputs and
 * counts are read from the run object only after that.
 */
#include "cli/VideoCommand.h"

#include "app/AppDelegate.h"
#include "cli/CliContext.h"
#include "cli/ExitCode.h"
#include "cli/MetadataCommandSupport.h"
#include "platform/NativePath.h"
#include "videotools/VideoToolRun.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QJsonArray>

#include <array>
#include <unistd.h>

namespace tagmoor::cli {

namespace {

using videotools::VideoTool;

// Pairs the word typed on the command line with the title handed to startVideoTool. The title must
// not be empty, since parse takes an empty title to mean that no value matched.
struct ValueWord {
    const char *word;
    const char *title;
};

// One row of the action table. A non-empty values list makes the argument after the action word
// mandatory.
struct ActionWord {
    const char *word;
    VideoTool tool;
    std::initializer_list<ValueWord> values; // empty: the action takes no value
};

// To add an action, raise the array size here and in the table together: surplus rows do not
// compile, and a size too large leaves a row with a null word.
const std::array<ActionWord, 8> &actions()
{
    // Static because a reference to it is returned, and because an initializer_list does not own
    // its elements: their storage lasts only as long as the table built here.
    static const std::array<ActionWord, 8> table{{
        {"convert", VideoTool::Convert,
         {{"mp4", "Convert to MP4"}, {"mov", "Convert to MOV"}, {"m4v", "Convert to M4V"}}},
        {"compress", VideoTool::Compress,
         {{"high", "High video quality"}, {"medium", "Medium video quality"}, {"low", "Low video quality"}}},
        {"remove-audio", VideoTool::RemoveAudio, {}},
        {"extract-audio", VideoTool::ExtractAudio, {}},
        {"gif", VideoTool::Gif, {}},
        {"speed", VideoTool::Speed,
         {{"0.2X", "0.2X"}, {"0.5X", "0.5X"}, {"1X", "1X"}, {"2X", "2X"}, {"4X", "4X"}, {"8X", "8X"}, {"20X", "20X"}}},
        {"slow", VideoTool::SlowDown, {{"0.2X", "0.2X"}, {"0.5X", "0.5X"}}},
        {"frames", VideoTool::Frames,
         {{"5-per-second", "5 pics per second"},
          {"1-per-second", "1 picture per second"},
          {"every-5-seconds", "1 picture every 5 seconds"},
          {"every-10-seconds", "1 picture every 10 seconds"},
          {"every-30-seconds", "1 picture every 30 seconds"}}},
    }};
    return table;
}

// Joins the words in table order, so compress gives high|medium|low.
QString valueList(const ActionWord &action)
{
    QStringList words;
    for (const ValueWord &value : action.values)
        words << QString::fromLatin1(value.word);
    return words.join(QLatin1Char('|'));
}

} // namespace

QString VideoCommand::summary() const
{
    return QStringLiteral("convert, compress, strip or extract sound, GIF, speed, still frames");
}

QString VideoCommand::help() const
{
    QString text = QStringLiteral(
        "usage: tagmoor-cli video ACTION [VALUE] PATH...\n"
        "\n"
        "Imports the files and folders, selects them all and runs one video tool;\n"
        "the outputs go into the storage folder (conversions and compressions of a\n"
        "folder mirror its tree there). Sources are not changed.\n"
        "\n"
        "Actions:\n");
    // The action lines come from the table, so a new row appears in the help without an edit here.
    for (const ActionWord &action : actions()) {
        text += QStringLiteral("  ") + QString::fromLatin1(action.word);
        if (action.values.size())
            text += u' ' + valueList(action);
        text += u'\n';
    }
    text += QStringLiteral(
        "\n"
        "Progress is shown on stderr when it is a terminal. The outputs written are\n"
        "listed when every export has ended; exit code 3 when any of them failed.\n"
        "\n"
        "Example: tagmoor-cli --storage out video speed 2X clip.mov\n");
    return text;
}

// Writes to error only when it returns nullopt, and error must not be null. For example, speed 2x
// clip.mov gives the Speed tool, the title 2X and one path. Action words must match in case, while
// values may differ in case.
std::optional<VideoCommand::Invocation> VideoCommand::parse(const QStringList &arguments, QString *error)
{
    if (arguments.isEmpty()) {
        *error = QStringLiteral("no action given");
        return std::nullopt;
    }
    const QString word = arguments.first();
    for (const ActionWord &action : actions()) {
        if (word != QLatin1String(action.word))
            continue;
        Invocation invocation;
        invocation.tool = action.tool;
        // Index of the first path: 1 for an action without a value, as in gif clip.mov, and 2 once
        // a value has been read.
        int next = 1;
        if (action.values.size()) {
            if (arguments.size() < 2) {
                *error = QStringLiteral("%1 needs one of %2").arg(word, valueList(action));
                return std::nullopt;
            }
            // The argument in this place is never taken for a path, so speed clip.mov is refused
            // with the list of speeds.
            const QString value = arguments.at(1);
            for (const ValueWord &candidate : action.values) {
                if (value.compare(QLatin1String(candidate.word), Qt::CaseInsensitive) == 0)
                    invocation.senderTitle = QString::fromLatin1(candidate.title);
            }
            if (invocation.senderTitle.isEmpty()) {
                *error = QStringLiteral("\"%1\" is not one of %2").arg(value, valueList(action));
                return std::nullopt;
            }
            next = 2;
        }
        invocation.paths = arguments.mid(next);
        if (invocation.paths.isEmpty()) {
            *error = QStringLiteral("no file or folder given");
            return std::nullopt;
        }
        return invocation;
    }
    *error = QStringLiteral("unknown action \"%1\"").arg(word);
    return std::nullopt;
}

int VideoCommand::run(CliContext &context, const QStringList &arguments)
{
    QString error;
    const std::optional<Invocation> invocation = parse(arguments, &error);
    if (!invocation)
        return context.usageError(*this, error);

    AppDelegate &app = context.app();
    QStringList paths;
    for (const QString &path : invocation->paths)
        paths << absolutePathOf(path);
    if (const QString missing = firstMissingPath(paths); !missing.isEmpty())
        return context.usageError(*this, QStringLiteral("no such file or folder \"%1\"").arg(missing));
    const QList<int> rows = importAndSelectAll(app, paths);
    // The title tells the tool which variant was chosen and is empty for an action without values.
    // A null result means there is no run to wait for.
    const std::shared_ptr<videotools::VideoToolRun> run =
        app.startVideoTool(invocation->tool, rows, invocation->senderTitle);
    if (!run)
        return ExitAlert;
    // Progress is drawn only on a terminal, so that a redirected stderr does not fill with
    // carriage returns.
    const bool terminal = isatty(STDERR_FILENO) == 1;
    Console &console = context.console();
    if (terminal) {
        // The carriage return redraws the same line, and a progress of 0.425 shows as 42%, padded
        // to three places. The direct connection prints at once in the emitting thread.
        QObject::connect(run.get(), &videotools::VideoToolRun::progressChanged, run.get(), [&console](double f) {
            console.err(QStringLiteral("\rvideo: %1%").arg(int(f * 100.0), 3));
        }, Qt::DirectConnection);
    }
    QEventLoop loop;
    QObject::connect(run.get(), &videotools::VideoToolRun::finished, &loop, &QEventLoop::quit);
    loop.exec();
    // Ends the progress line, so that the notes below start on a line of their own.
    if (terminal)
        console.err(QStringLiteral("\n"));

    // Notes are reported but do not change the exit code, which depends on failureCount alone.
    for (const writers::WriteFailure &n : run->notes())
        console.err(QStringLiteral("note: written in part: %1: %2\n").arg(n.source, n.reason));
    OutputRecord record;
    record.add(QStringLiteral("processed"), run->processedCount());
    record.add(QStringLiteral("outputs"), QJsonArray::fromStringList(run->outputs()));
    record.add(QStringLiteral("failed"), run->failureCount());
    context.output().write(record);
    return run->failureCount() > 0 ? ExitFailures : ExitDone;
}

} // namespace tagmoor::cli
