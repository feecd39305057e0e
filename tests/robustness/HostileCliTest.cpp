// The command line program under signals, concurrent runs, planted files and
// odd names: no temporary file left behind, no earlier output lost, nothing
// written through a link, special files refused with a message.
#include "support/CliRunner.h"
#include "support/PlistBytes.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Runs the built command line program as a child process and judges it by its exit code, its error
// text and what lies in a storage folder afterwards. The fixture gives each test a new home and
// storage folder, and sources are made beside the storage folder, so an output carries its
// source's name without colliding with it. Most tests run the program to its end through cli(),
// while the signal and concurrency tests use startCli(), which returns once the process is up.
// temporariesIn() is the common probe for leftovers, and the tests compare bytes or hashes where a
// file must stay untouched.
const QString kProgram = QStringLiteral(TAGMOOR_BUILD_DIR "/src/cli/tagmoor-cli");

// Hidden is needed because the program's temporaries start with a dot, which QDir leaves out
// otherwise. Either mark is enough, so a user's ".notes.part" counts too: a test that plants such
// a file can't expect an empty list.
QStringList temporariesIn(const QString &folder)
{
    QStringList found;
    for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (name.startsWith(QLatin1String(".tagmoor-")) || name.endsWith(QLatin1String(".part")))
            found << name;
    return found;
}

// tagmoor-cli started with its own home; not waited for.
std::unique_ptr<QProcess> startCli(const QTemporaryDir &home, const QStringList &arguments)
{
    // The caller owns the process. Destroying a QProcess kills a child that still runs, so a test
    // that stops at a failed ASSERT leaves none behind.
    auto process = std::make_unique<QProcess>();
    // The inherited environment keeps PATH and the like. The two XDG variables are set as well as
    // HOME because values inherited from the caller would otherwise win over it.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_STATE_HOME"), home.path() + QStringLiteral("/state"));
    process->setProcessEnvironment(env);
    process->start(kProgram, arguments);
    // The process ID is valid only once the child has started, and the signal test needs it.
    process->waitForStarted();
    return process;
}

class HostileCli : public ::testing::Test
{
protected:
    // A failed ASSERT here keeps the test body from running, so a missing program shows up as just
    // that and not as odd exit codes later.
    void SetUp() override
    {
        ASSERT_TRUE(QFile::exists(kProgram));
        m_storage = m_dir.filePath(QStringLiteral("storage"));
        ASSERT_TRUE(QDir().mkpath(m_storage));
    }

    // Puts --storage before the command, so outputs land in m_storage whatever the settings in
    // m_home say. Tests of the storage setting itself call runCli directly.
    testsupport::CliRun cli(const QStringList &arguments)
    {
        return testsupport::runCli(m_home, QStringList{QStringLiteral("--storage"), m_storage} + arguments);
    }

    // googletest builds a new fixture for each test, so both folders start empty and are removed
    // with it. The home is apart from m_dir to keep the program's own files away from sources and
    // outputs.
    QTemporaryDir m_home;
    QTemporaryDir m_dir;
    QString m_storage;
};

TEST_F(HostileCli, NoTemporarySurvivesATerminationSignal)
{
    // Long and large enough that the export is still writing when the signal arrives.
    testsupport::ClipOptions options;
    options.seconds = 20;
    options.width = 640;
    options.height = 480;
    const QString clip = testsupport::makeClip(m_dir.filePath(QStringLiteral("clip.mov")), options);
    ASSERT_FALSE(clip.isEmpty());
    const QString sourceHash = testsupport::sha256(clip);
    // All rounds share one storage folder, so the checks at the end of a round also establish that
    // the next one starts empty.
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        auto process = startCli(m_home, {QStringLiteral("--storage"), m_storage, QStringLiteral("video"),
                                         QStringLiteral("compress"), QStringLiteral("high"), clip});
        QElapsedTimer timer;
        timer.start();
        // A temporary in the folder is the sign that writing has begun. The loop also ends when
        // the process exits early or after 60 seconds, and the ASSERT after it tells these cases
        // apart.
        while (temporariesIn(m_storage).isEmpty() && process->state() == QProcess::Running && timer.elapsed() < 60000)
            QThread::msleep(20);
        ASSERT_FALSE(temporariesIn(m_storage).isEmpty()) << "the export never started";
        ::kill(pid_t(process->processId()), signal);
        ASSERT_TRUE(process->waitForFinished(30000));
        // QProcess reports CrashExit for a child killed by a signal. A handler that cleaned up and
        // then called exit() would give NormalExit and fail here: the program has to remove its
        // temporary and still die of the signal, so that its parent sees the true cause.
        EXPECT_EQ(process->exitStatus(), QProcess::CrashExit) << "ended by the signal, not code " << process->exitCode()
                                                              << process->readAllStandardError().toStdString();
        EXPECT_EQ(temporariesIn(m_storage), QStringList());
        // Looks for visible files, which covers an output already under its final name.
        EXPECT_EQ(QDir(m_storage).entryList(QDir::Files), QStringList()) << "no half output";
    }
    EXPECT_EQ(testsupport::sha256(clip), sourceHash);
}

TEST_F(HostileCli, ConcurrentConvertsOfOneFileAllEndWithOneWholeOutput)
{
    testsupport::ClipOptions options;
    options.seconds = 1;
    const QString clip = testsupport::makeClip(m_dir.filePath(QStringLiteral("clip.mov")), options);
    ASSERT_FALSE(clip.isEmpty());
    std::vector<std::unique_ptr<QProcess>> runs;
    // All 20 are started before the first is waited for, so they overlap while sharing a home, a
    // source and the output name clip.mp4.
    for (int i = 0; i < 20; ++i)
        runs.push_back(startCli(m_home, {QStringLiteral("--storage"), m_storage, QStringLiteral("video"),
                                         QStringLiteral("convert"), QStringLiteral("mp4"), clip}));
    int succeeded = 0;
    for (auto &run : runs) {
        ASSERT_TRUE(run->waitForFinished(120000));
        const QByteArray err = run->readAllStandardError();
        EXPECT_EQ(run->exitStatus(), QProcess::NormalExit);
        // Checked for each run so that a failure brings its reason to light; the count below still
        // requires all 20 to succeed.
        EXPECT_TRUE(run->exitCode() == 0 || !err.isEmpty()) << "a failure says why";
        succeeded += run->exitCode() == 0 ? 1 : 0;
    }
    EXPECT_EQ(succeeded, 20);
    EXPECT_EQ(temporariesIn(m_storage), QStringList());
    const QString output = m_storage + QStringLiteral("/clip.mp4");
    // Existence alone would not do: ffprobe lists streams only if it can parse the file, which
    // mixed or cut-off writes would spoil.
    const QJsonObject probe = testsupport::ffprobe(output);
    EXPECT_FALSE(probe.value(QStringLiteral("streams")).toArray().isEmpty()) << "one whole output";
}

TEST_F(HostileCli, AFailedConvertKeepsTheEarlierOutput)
{
    // A movie cut short after its first bytes: the export fails.
    const QString clip = testsupport::makeClip(m_dir.filePath(QStringLiteral("full.mov")));
    ASSERT_FALSE(clip.isEmpty());
    // Named clip.mov so that its output would be clip.mp4, the very path where the earlier output
    // is planted.
    const QString damaged = m_dir.filePath(QStringLiteral("clip.mov"));
    ASSERT_TRUE(testsupport::writeBytes(damaged, testsupport::fileBytes(clip).left(600)));
    const QString earlier = m_storage + QStringLiteral("/clip.mp4");
    ASSERT_TRUE(testsupport::writeBytes(earlier, "earlier output"));
    const testsupport::CliRun run = cli({QStringLiteral("video"), QStringLiteral("convert"), QStringLiteral("mp4"), damaged});
    EXPECT_NE(run.code, 0);
    // Compares the bytes, since an output emptied or half overwritten before the failure would
    // still exist.
    EXPECT_EQ(testsupport::fileBytes(earlier), QByteArray("earlier output"));
    EXPECT_EQ(temporariesIn(m_storage), QStringList());
}

TEST_F(HostileCli, StartUpRemovesAbandonedTemporariesOnly)
{
    // Yields a process ID that belongs to no running process: the child ends at once and is reaped
    // by waitpid, as a zombie would still hold its ID. _exit skips the exit handlers and buffer
    // flushes the child inherited from the test program.
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    // With child 4321 this is ".tagmoor-4321-abcd1234.part", a temporary whose writer is gone.
    const QString abandoned = m_storage + QStringLiteral("/.tagmoor-%1-abcd1234.part").arg(child);
    // Shares the dot and the ".part" ending but not the ".tagmoor-" prefix, so clean-up by ending
    // alone would delete it.
    const QString users = m_storage + QStringLiteral("/.notes.part");
    ASSERT_TRUE(testsupport::writeBytes(abandoned, QByteArray(4096, 'x')));
    ASSERT_TRUE(testsupport::writeBytes(users, "mine"));
    const QString song = testsupport::makeTone(m_dir.filePath(QStringLiteral("song.mp3")));
    // info needs no output of its own, so the removal can't be a side effect of saving.
    EXPECT_EQ(cli({QStringLiteral("info"), song}).code, 0);
    EXPECT_FALSE(QFileInfo::exists(abandoned));
    EXPECT_EQ(testsupport::fileBytes(users), QByteArray("mine"));
}

TEST_F(HostileCli, LongNamesSaveAndConvert)
{
    // 245 to 255 bytes: the temporary name once grew past the limit (exit 0, nothing written).
    for (int length : {245, 255}) {
        SCOPED_TRACE(length);
        // The extension takes 4 of the bytes: 255 gives 251 letters and ".mp3", the longest name
        // common Linux file systems allow. The letters are ASCII, so characters and bytes count
        // alike.
        const QString songName = QString(length - 4, QLatin1Char('s')) + QStringLiteral(".mp3");
        const QString song = testsupport::makeTone(m_dir.filePath(songName));
        ASSERT_FALSE(song.isEmpty());
        const testsupport::CliRun save = cli({QStringLiteral("save"), QStringLiteral("--set"), QStringLiteral("title=Long"), song});
        EXPECT_EQ(save.code, 0) << save.err.toStdString();
        const QString output = m_storage + QLatin1Char('/') + songName;
        // The title may sit in either tag version. A missing key reads as an empty string, so
        // joining the two gives "Long" whichever one holds it.
        EXPECT_EQ(testsupport::exiftool(output).value(QStringLiteral("ID3v2_3:Title")).toString()
                      + testsupport::exiftool(output).value(QStringLiteral("ID3v2_4:Title")).toString(),
                  QStringLiteral("Long"));

        const QString clipName = QString(length - 4, QLatin1Char('c')) + QStringLiteral(".mov");
        const QString clip = testsupport::makeClip(m_dir.filePath(clipName));
        ASSERT_FALSE(clip.isEmpty());
        const testsupport::CliRun convert = cli({QStringLiteral("video"), QStringLiteral("convert"), QStringLiteral("mp4"), clip});
        EXPECT_EQ(convert.code, 0) << convert.err.toStdString();
        EXPECT_TRUE(QFileInfo::exists(m_storage + QLatin1Char('/') + QString(length - 4, QLatin1Char('c')) + QStringLiteral(".mp4")));
        EXPECT_EQ(temporariesIn(m_storage), QStringList());
    }
}

TEST_F(HostileCli, OnlyRegularFilesAreReadAsSources)
{
    const QString song = testsupport::makeTone(m_dir.filePath(QStringLiteral("real.mp3")));
    ASSERT_FALSE(song.isEmpty());
    // The link's name supplies a media extension, so a case can't be turned away by its name
    // alone; read says whether a save should produce an output.
    struct Case {
        const char *link;
        QString target;
        bool read;
    };
    // An endless device, a process's memory, text the kernel makes up on reading, and a folder.
    // The last case shows that links as such are accepted when they lead to a real song.
    const Case cases[] = {
        {"device.mp3", QStringLiteral("/dev/zero"), false},
        {"memory.mov", QStringLiteral("/proc/self/mem"), false},
        {"status.mp3", QStringLiteral("/proc/self/status"), false},
        {"folder.mp3", m_dir.path(), false},
        {"linked.mp3", song, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.link);
        const QString link = m_dir.filePath(QString::fromLatin1(c.link));
        ASSERT_EQ(::symlink(QFile::encodeName(c.target).constData(), QFile::encodeName(link).constData()), 0);
        const testsupport::CliRun run = cli({QStringLiteral("save"), QStringLiteral("--set"), QStringLiteral("title=x"), link});
        EXPECT_NE(run.code, -1) << "no crash, no hang";
        const QString output = m_storage + QLatin1Char('/') + QString::fromLatin1(c.link);
        // A refused source must leave nothing under its name, and an accepted one is saved under
        // the link's name, not the target's.
        EXPECT_EQ(QFileInfo::exists(output), c.read);
        if (!c.read) {
            EXPECT_TRUE(run.err.contains(QString::fromLatin1(c.link))) << "the message names the file: " << run.err.toStdString();
        }
        if (c.read) {
            // The copy must be a file of its own; a copied link would make the output the user's
            // source.
            EXPECT_FALSE(QFileInfo(output).isSymLink());
        }
    }
}

TEST_F(HostileCli, StoragePathMustBeAFolder)
{
    const QString file = m_dir.filePath(QStringLiteral("a-file"));
    ASSERT_TRUE(testsupport::writeBytes(file, "x"));
    // No --storage here: the folder is given as the setting under test.
    const testsupport::CliRun refused =
        testsupport::runCli(m_home, {QStringLiteral("settings"), QStringLiteral("--set"), QStringLiteral("storagePath=") + file});
    EXPECT_EQ(refused.code, 1);
    EXPECT_TRUE(refused.err.contains(QLatin1String("not a folder"))) << refused.err.toStdString();
    // Nothing exists at this path yet, and that is accepted. Only a path already taken by
    // something other than a folder is refused.
    const QString fresh = m_dir.filePath(QStringLiteral("new-folder"));
    EXPECT_EQ(testsupport::runCli(m_home, {QStringLiteral("settings"), QStringLiteral("--set"), QStringLiteral("storagePath=") + fresh}).code,
              0);
}

TEST_F(HostileCli, DoubleDashEndsOptions)
{
    const QString song = testsupport::makeTone(m_dir.filePath(QStringLiteral("-dash.mp3")));
    ASSERT_FALSE(song.isEmpty());
    // The child inherits this folder, so the bare name "-dash.mp3" resolves. An absolute path
    // would start with a slash and never look like an option.
    QDir::setCurrent(m_dir.path());
    const testsupport::CliRun info = cli({QStringLiteral("info"), QStringLiteral("--"), QStringLiteral("-dash.mp3")});
    EXPECT_EQ(info.code, 0) << info.err.toStdString();
    EXPECT_TRUE(info.outText().contains(QLatin1String("-dash.mp3")));
    // --set stands before the "--" and must still count as an option, while the name after it is a
    // file.
    const testsupport::CliRun save =
        cli({QStringLiteral("save"), QStringLiteral("--set"), QStringLiteral("title=x"), QStringLiteral("--"), QStringLiteral("-dash.mp3")});
    EXPECT_EQ(save.code, 0) << save.err.toStdString();
    EXPECT_TRUE(QFileInfo::exists(m_storage + QStringLiteral("/-dash.mp3")));
}

TEST_F(HostileCli, ASaveStartsFromItsSourceAndReplacesWhatIsAtTheOutput)
{
    // Two sources named alike: b's copy must hold b's sound, whatever lies at the output.
    ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("a")) && QDir(m_dir.path()).mkpath(QStringLiteral("b")));
    // The lengths tell the sources apart later: 1 second for a, 2 seconds for b.
    const QString a = testsupport::makeTone(m_dir.filePath(QStringLiteral("a/song.flac")), 1.0);
    const QString b = testsupport::makeTone(m_dir.filePath(QStringLiteral("b/song.flac")), 2.0);
    ASSERT_FALSE(a.isEmpty() || b.isEmpty());
    const QString output = m_storage + QStringLiteral("/song.flac");
    const QString victim = m_dir.filePath(QStringLiteral("victim"));
    struct Case {
        const char *what;
        // A function, so that each obstacle is put in place in its own round, after the previous
        // output has been removed.
        std::function<void()> plant;
    };
    const Case cases[] = {
        {"a's earlier output", [&] { cli({QStringLiteral("save"), QStringLiteral("--set"), QStringLiteral("artist=A"), a}); }},
        {"a junk file", [&] { testsupport::writeBytes(output, "junk"); }},
        {"a link to another file", [&] {
             testsupport::writeBytes(victim, "precious");
             ::symlink(QFile::encodeName(victim).constData(), QFile::encodeName(output).constData());
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Removes a link itself and not its target. In the first round there is nothing to remove,
        // which is fine.
        QFile::remove(output);
        c.plant();
        const testsupport::CliRun run = cli({QStringLiteral("save"), QStringLiteral("--set"), QStringLiteral("artist=B"), b});
        EXPECT_EQ(run.code, 0) << run.err.toStdString();
        EXPECT_FALSE(QFileInfo(output).isSymLink());
        const QJsonObject format = testsupport::ffprobe(output).value(QStringLiteral("format")).toObject();
        // A save that built on a's earlier output would last 1 second, well outside the 0.05
        // allowed.
        EXPECT_NEAR(format.value(QStringLiteral("duration")).toString().toDouble(), 2.0, 0.05) << "b's sound";
        const QJsonObject tags = format.value(QStringLiteral("tags")).toObject();
        // The key's case depends on how the tag is reported, so both spellings are read and the
        // absent one adds nothing.
        EXPECT_EQ(tags.value(QStringLiteral("ARTIST")).toString() + tags.value(QStringLiteral("artist")).toString(),
                  QStringLiteral("B"));
    }
    // A save that wrote through the planted link would have changed this file.
    EXPECT_EQ(testsupport::fileBytes(victim), QByteArray("precious"));
}

TEST_F(HostileCli, HostilePropertyListsAreRefusedOrReadWithoutHarm)
{
    using namespace testsupport;
    const QString song = makeTone(m_dir.filePath(QStringLiteral("song.mp3")));
    ASSERT_FALSE(song.isEmpty());
    // Rewritten for each list below. In the binary one the objects count from 0: the outer
    // dictionary pairs keys 1 and 2 with values 3 and 4, which are dictionaries sharing key 5,
    // "Title", with texts 6 and 7. So "song" leads to 4 and on to "From list".
    const QString plist = m_dir.filePath(QStringLiteral("metadata.plist"));

    // { "a\0b": {"Title": "x"}, "song": {"Title": "From list"} }: the key with a NUL is
    // passed over (it once stopped the program), the other entry applies.
    ASSERT_TRUE(testsupport::writeBytes(plist, binaryPlist({QByteArray("\xd2", 1) + plistRef(1) + plistRef(2) + plistRef(3) + plistRef(4),
                                              plistUtf16(std::u16string(u"a\0b", 3)), plistAscii("song"),
                                              QByteArray("\xd1", 1) + plistRef(5) + plistRef(6),
                                              QByteArray("\xd1", 1) + plistRef(5) + plistRef(7), plistAscii("Title"),
                                              plistAscii("x"), plistAscii("From list")})));
    // The entry's key is the song's name without its extension.
    CliRun run = cli({QStringLiteral("reload-metadata"), QStringLiteral("--plist"), plist, song});
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    const QJsonObject tags = exiftool(m_storage + QStringLiteral("/song.mp3"));
    EXPECT_TRUE(tags.value(QStringLiteral("ID3v2_3:Title")).toString() == QLatin1String("From list")
                || tags.value(QStringLiteral("ID3v2_4:Title")).toString() == QLatin1String("From list"));

    // 100,000 nested arrays (once a stack overflow) and 200,000 entries (once minutes).
    const int depth = 100000;
    // The nesting is the value of "song" itself, so it can't be passed over as another file's
    // entry.
    const QByteArray deep = "<plist><dict><key>song</key>" + QByteArray("<array>").repeated(depth)
                            + QByteArray("</array>").repeated(depth) + "</dict></plist>";
    // Its keys run from other0 to other199999 and none matches the song, so the cost is purely
    // that of reading the list.
    QByteArray many = "<plist><dict>";
    for (int i = 0; i < 200000; ++i)
        many += "<key>other" + QByteArray::number(i) + "</key><dict><key>Title</key><string>t</string></dict>";
    many += "</dict></plist>";
    for (const QByteArray &bytes : {deep, many}) {
        ASSERT_TRUE(testsupport::writeBytes(plist, bytes));
        run = cli({QStringLiteral("reload-metadata"), QStringLiteral("--plist"), plist, song});
        EXPECT_NE(run.code, -1) << "no crash, no hang";
        // Either outcome is accepted, but a refusal has to say something.
        EXPECT_TRUE(run.code == 0 || !run.err.isEmpty());
    }
}

} // namespace
