// The command line run in-process: global options, usage errors, exit codes,
// alerts, the settings command and workers.
#include "app/AppDelegate.h"
#include "app/RecordingServices.h"
#include "cli/CliContext.h"
#include "cli/CliRunner.h"
#include "cli/ExitCode.h"
#include "platform/MainThread.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using namespace tagmoor;
using namespace tagmoor::cli;

namespace {

// A command whose run is given by the test.
class ScriptedCommand : public CliCommand
{
public:
    // The body stands in for run(), so a test can raise alerts, throw or start workers from inside
    // a real command without adding one to the program.
    ScriptedCommand(QString name, std::function<int(CliContext &, const QStringList &)> body)
        : m_name(std::move(name)), m_body(std::move(body))
    {
    }
    QString name() const override { return m_name; }
    QString summary() const override { return QStringLiteral("a test command"); }
    QString usage() const override { return QStringLiteral("PATH..."); }
    QString help() const override { return QStringLiteral("usage: tagmoor-cli %1 PATH...\n").arg(m_name); }
    // The value returned here is only the command's own verdict. The runner can still turn
    // ExitDone into another code, as it does after an alert.
    int run(CliContext &context, const QStringList &arguments) override { return m_body(context, arguments); }

private:
    QString m_name;
    std::function<int(CliContext &, const QStringList &)> m_body;
};

// Runs command lines against the real runner and registry, with preferences, version and home
// folder supplied by the fixture. Within one test the preference store and the home folder outlive
// each run, so a value stored by one command line is seen by the next; GoogleTest builds a new
// fixture for every test, so nothing passes between tests.
class CliRunnerTest : public ::testing::Test
{
protected:
    CliRunnerTest()
    {
        // The program's own commands are registered first; a test adds its scripted ones to the
        // same registry through addCommand().
        registerCommands(registry);
    }

    struct Result {
        int code;
        QString out;
        QString err;
    };
    // Each call gets its own output buffers and a new runner, so a result holds only the text of
    // that run, with standard output and errors kept apart.
    Result run(const QStringList &arguments)
    {
        QString out, err;
        QTextStream outStream(&out), errStream(&err);
        Console console(outStream, errStream);
        const CliPlatform platform{defaults, fileDates, version, home.path()};
        const int code = CliRunner(registry, console).run(arguments, platform);
        return {code, out, err};
    }
    void addCommand(const QString &name, std::function<int(CliContext &, const QStringList &)> body)
    {
        registry.add(std::make_unique<ScriptedCommand>(name, std::move(body)));
    }

    QTemporaryDir home;
    // Tests read this store directly after a run to tell what was really saved from what was only
    // printed.
    MemoryDefaultsStore defaults;
    PosixFileDates fileDates;
    FixedVersionSource version;
    CommandRegistry registry;
};

} // namespace

TEST_F(CliRunnerTest, UsageErrorsExitOneWithAMessage)
{
    struct Case {
        QStringList arguments;
        const char *message;
    };
    // The rows go from the global options to the single commands. An option may take its value as
    // the next argument or after the first =, so "--set=Postion=middle" still splits into the
    // option, the key Postion and the value middle. A missing value and an empty one, as in
    // "--storage=", get the same message.
    const Case cases[] = {
        {{}, "no command given"},
        {{"frobnicate"}, "unknown command \"frobnicate\""},
        {{"--verbose", "settings"}, "unknown option \"--verbose\""},
        {{"--storage"}, "--storage needs a folder"},
        {{"--storage="}, "--storage needs a folder"},
        {{"settings", "extra"}, "unexpected argument \"extra\""},
        {{"settings", "--set"}, "--set needs KEY=VALUE"},
        {{"settings", "--set", "fontsize"}, "\"fontsize\" is not KEY=VALUE"},
        {{"settings", "--set", "=14"}, "\"=14\" is not KEY=VALUE"},
        {{"settings", "--set", "colour=red"}, "unknown preference \"colour\""},
        {{"settings", "--set", "fontsize=huge"}, "fontsize needs a whole number"},
        {{"settings", "--set=Postion=middle"}, "Postion needs one of"},
        // All values are checked before any is stored.
        {{"settings", "--set", "fontsize=18", "--set", "Dateformat=soon"}, "Dateformat needs one of"},
        // The commands of "[--dry-run] PATH...".
        {{"copy", "title-to-name", "--dry-run"}, "no PATH given"},
        {{"copy", "name-to-title", "--force", "/tmp"}, "unknown option \"--force\""},
        {{"photo", "copy", "name-to-comment", "/nonexistent/a.jpg"}, "no such file or folder \"/nonexistent/a.jpg\""},
        {{"dates-from-names", "--dry-run", "--all", "/tmp"}, "unknown option \"--all\""},
        {{"xmp-import", "--yes"}, "no FOLDER given"},
        {{"xmp-import", "/tmp"}, "the import replaces the videos: give --yes (or --dry-run)"},
    };
    // All usage errors keep one contract: the same exit code, a message on the error stream that
    // mentions --help, and nothing on standard output, so a script reading the output never takes
    // an error for data.
    for (const Case &c : cases) {
        const Result r = run(c.arguments);
        EXPECT_EQ(r.code, ExitUsage) << c.arguments.join(u' ').toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.message))) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("--help"))) << "points to the help";
        EXPECT_TRUE(r.out.isEmpty());
    }
    EXPECT_FALSE(defaults.contains(QStringLiteral("colour")));
    // One of the rows gives a valid fontsize=18 next to a bad Dateformat. That the font size is
    // still missing shows that the good value was held back too.
    EXPECT_FALSE(defaults.contains(prefkey::fontSize));

    // A storage folder that cannot exist (a file stands in its path) stops the run
    // before any command reports success with nothing written.
    QFile file(home.filePath(QStringLiteral("plain-file")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // Both forms have to be caught: the path is itself a file, and the path would need a folder
    // inside a file.
    for (const QString &storage : {file.fileName(), file.fileName() + QStringLiteral("/below")}) {
        const Result r = run({"--storage", storage, "settings"});
        EXPECT_EQ(r.code, ExitUsage);
        EXPECT_TRUE(r.err.contains(QStringLiteral("the storage folder \"%1\" cannot be made").arg(storage)))
            << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty());
    }
}

TEST_F(CliRunnerTest, HelpAndVersionNeedNoStartUp)
{
    Result r = run({"--version"});
    EXPECT_EQ(r.code, ExitDone);
    EXPECT_EQ(r.out, QStringLiteral("tagmoor-cli %1\n").arg(QStringLiteral(TAGMOOR_VERSION)));
    r = run({"--help"});
    EXPECT_EQ(r.code, ExitDone);
    EXPECT_TRUE(r.out.contains(QStringLiteral("settings")));
    EXPECT_TRUE(r.out.contains(QStringLiteral("--storage DIR")));
    r = run({"settings", "--help"});
    EXPECT_EQ(r.code, ExitDone);
    EXPECT_TRUE(r.out.startsWith(QStringLiteral("usage: tagmoor-cli settings")));
    // An ordinary run leaves traces here: the settings test finds storagePath in the store
    // although it never sets it. An empty store therefore shows that help and version return
    // before start-up.
    EXPECT_TRUE(defaults.keys().isEmpty()) << "nothing was started";
}

TEST_F(CliRunnerTest, SettingsPrintsTheFivePreferencesAndTheFolder)
{
    const QString folder = home.path() + QStringLiteral("/Movies/com.Brisvane.tagmoor");
    Result r = run({"settings"});
    ASSERT_EQ(r.code, ExitDone) << r.err.toStdString();
    // The whole text is compared, so the order of the lines and the wording for unset values are
    // part of what callers can rely on. storagePath is the saved preference and "storage folder"
    // the one in use; they are equal here because no --storage was given.
    EXPECT_EQ(r.out, QStringLiteral("storagePath: %1\n"
                                    "fontName: Lucida Grande\n"
                                    "fontsize: (not set)\n"
                                    "Postion: lower left corner\n"
                                    "Dateformat: MM/DD/YYYY HH:MM\n"
                                    "storage folder: %1\n")
                         .arg(folder));

    r = run({"--json", "settings", "--set", "fontsize=18", "--set", "Dateformat=YYYY/MM/DD HH:MM"});
    ASSERT_EQ(r.code, ExitDone) << r.err.toStdString();
    const QJsonObject json = QJsonDocument::fromJson(r.out.toUtf8()).object();
    // toInt() on a JSON string would give 0, so this also checks that the font size is written as
    // a number.
    EXPECT_EQ(json.value(QStringLiteral("fontsize")).toInt(), 18);
    EXPECT_EQ(json.value(QStringLiteral("Dateformat")).toString(), QStringLiteral("YYYY/MM/DD HH:MM"));
    EXPECT_EQ(json.value(QStringLiteral("storageFolder")).toString(), folder);
    // The value is in the store after the run has ended, so --set is lasting, in contrast to
    // --storage below.
    EXPECT_EQ(defaults.value(prefkey::fontSize)->toInt(), 18);

    // --storage is for this run only, wherever it stands.
    const QString other = home.path() + QStringLiteral("/elsewhere");
    r = run({"settings", "--storage", other});
    ASSERT_EQ(r.code, ExitDone);
    // The two lines now differ: the preference keeps the default folder while the folder in use is
    // the one from the option. The last check in this test confirms that the store was not changed
    // either.
    EXPECT_TRUE(r.out.contains(QStringLiteral("storagePath: %1\n").arg(folder)));
    EXPECT_TRUE(r.out.endsWith(QStringLiteral("storage folder: %1\n").arg(other)));
    EXPECT_TRUE(QFileInfo(other).isDir());
    EXPECT_EQ(defaults.value(prefkey::storagePath)->toString(), folder);
}

TEST_F(CliRunnerTest, AlertsDecideTheExitCode)
{
    // The command returns ExitDone although it raised a failure, so the ExitAlert seen below can
    // come only from the runner's own record of alerts.
    addCommand(QStringLiteral("fail"), [](CliContext &c, const QStringList &) {
        c.app().services().alerts.fail(QStringLiteral("No Item has been selected"),
                                       QStringLiteral("Please select one."));
        return int(ExitDone);
    });
    // Without --yes nobody is there to answer, so confirm() returns false, the question is printed
    // and the run counts as an alert. With --yes it returns true and prints nothing.
    addCommand(QStringLiteral("ask"), [](CliContext &c, const QStringList &) {
        const bool yes = c.app().services().alerts.confirm(QStringLiteral("Replace?"), QString(),
                                                           QStringLiteral("Replace"), QStringLiteral("Cancel"));
        c.console().out(yes ? QStringLiteral("replaced\n") : QStringLiteral("kept\n"));
        return int(ExitDone);
    });
    // A notice is printed with "note:" and leaves the exit code alone; only its role sets it apart
    // from the alerts above.
    addCommand(QStringLiteral("note"), [](CliContext &c, const QStringList &) {
        c.app().services().alerts.show({QStringLiteral("Done"), QStringLiteral("3 files"), {kOkButton}, AlertRole::Notice});
        return int(ExitDone);
    });
    // An exception that leaves a command must end in an exit code and a message, not in a
    // terminated process.
    addCommand(QStringLiteral("crash"), [](CliContext &, const QStringList &) -> int {
        throw std::runtime_error("boom");
    });
    // On the command line nothing is opened on a desktop: each request to the file viewer becomes
    // one line on the error stream, in the order of the calls. The folder comes from
    // storagelocation(), so the expected text also shows that --storage reached the command.
    addCommand(QStringLiteral("reveal"), [](CliContext &c, const QStringList &args) {
        c.app().services().fileViewer.revealFile(args.value(0), c.app().storagelocation());
        c.app().services().fileViewer.openFolder(c.app().storagelocation());
        c.app().services().fileViewer.openUrl(QUrl(QStringLiteral("https://example.org/guide")));
        return int(ExitDone);
    });

    Result r = run({"fail"});
    EXPECT_EQ(r.code, ExitAlert);
    EXPECT_EQ(r.err, QStringLiteral("alert: No Item has been selected: Please select one.\n"));

    r = run({"ask"});
    EXPECT_EQ(r.code, ExitAlert);
    EXPECT_EQ(r.out, QStringLiteral("kept\n"));
    EXPECT_TRUE(r.err.startsWith(QStringLiteral("alert: Replace?: ")));
    r = run({"--yes", "ask"});
    EXPECT_EQ(r.code, ExitDone);
    EXPECT_EQ(r.out, QStringLiteral("replaced\n"));
    EXPECT_TRUE(r.err.isEmpty());

    r = run({"note"});
    EXPECT_EQ(r.code, ExitDone);
    EXPECT_EQ(r.err, QStringLiteral("note: Done: 3 files\n"));

    r = run({"crash"});
    EXPECT_EQ(r.code, ExitInternal);
    EXPECT_TRUE(r.err.contains(QStringLiteral("internal failure: boom")));

    const QString storage = home.path() + QStringLiteral("/s");
    r = run({"--storage", storage, "reveal", "/x/a.mov"});
    EXPECT_EQ(r.code, ExitDone);
    EXPECT_EQ(r.err, QStringLiteral("reveal: /x/a.mov\nopen: %1\nurl: https://example.org/guide\n").arg(storage));
}

TEST_F(CliRunnerTest, WorkersHandStepsToTheMainThread)
{
    // Needs a QCoreApplication that exists before the test starts; its thread is the one that
    // MainThread is expected to run the steps on.
    QThread *const main = QCoreApplication::instance()->thread();
    addCommand(QStringLiteral("work"), [main](CliContext &c, const QStringList &args) {
        QStringList seen;
        bool onMain = true;
        // seen and onMain are locals captured by reference and read right after this call, so
        // runInWorker() must not return before the worker has finished. While it waits, the main
        // thread has to go on serving the steps handed to it, or the worker would block for ever
        // in runAndWait().
        c.runInWorker([&] {
            for (const QString &path : args) {
                MainThread::runAndWait([&] {
                    // The && keeps a single false for good, so one step on the wrong thread is
                    // enough to print "other".
                    onMain = onMain && QThread::currentThread() == main;
                    seen << path;
                });
            }
        });
        c.console().out(seen.join(u',') + (onMain ? QStringLiteral(" main\n") : QStringLiteral(" other\n")));
        return int(ExitDone);
    });
    const Result r = run({"work", "a", "b", "c"});
    EXPECT_EQ(r.code, ExitDone);
    // runAndWait() returns only when its step is done, so the paths are appended one at a time, in
    // the order given, and the list needs no lock.
    EXPECT_EQ(r.out, QStringLiteral("a,b,c main\n"));
}
