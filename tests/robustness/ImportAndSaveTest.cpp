// Damaged and cut-short files through the import and a save with a new title:
// no crash, no hang, the source unchanged, and in the storage folder either
// nothing or one complete output that ffmpeg decodes without a complaint the
// source did not already cause.
#include "library/MediaImporter.h"
#include "library/RecordJson.h"
#include "model/FileTypes.h"
#include "platform/PosixFileDates.h"
#include "platform/RecordingFileViewer.h"
#include "writers/MetadataCommands.h"
#include "writers/PaneEditing.h"
#include "writers/StandardWriterEnvironment.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

using namespace tagmoor;
using namespace tagmoor::writers;

namespace {

// Aborts the process, naming the file, when one file takes longer than the bound:
// a hang shows as a failed test instead of a stuck run. Not a speed check.
class Watchdog
{
public:
    // Takes its own copy of the name for the message, so the thread does not depend on the
    // caller's string.
    Watchdog(const QString &what, std::chrono::seconds bound)
        : m_thread([this, name = what.toStdString(), bound] {
              std::unique_lock lock(m_mutex);
              // The condition is checked before sleeping as well as after each wake-up, so a file
              // that finishes before this thread gets here is not missed. The result is false only
              // when the bound passes with m_finished still unset.
              if (!m_done.wait_for(lock, bound, [this] { return m_finished; })) {
                  std::fprintf(stderr, "hang: %s took longer than %llds\n", name.c_str(), (long long)bound.count());
                  // A thread that hangs cannot be stopped from outside, so the whole process ends,
                  // and with it the tests that would have followed.
                  std::abort();
              }
          })
    {
    }
    ~Watchdog()
    {
        {
            // The flag changes under the lock, so the change cannot fall between the waiting
            // thread's check and its sleep. The lock is released before join(), because the thread
            // needs it to wake up and finish.
            std::lock_guard lock(m_mutex);
            m_finished = true;
        }
        m_done.notify_all();
        m_thread.join();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_finished = false;
    // Has to stay the last member: members are built in the order of declaration, and the thread
    // uses the mutex, the condition and the flag as soon as it starts.
    std::thread m_thread;
};

// The importer is built with an observer, but these tests take the record from what readFile
// returns.
class NullObserver : public library::ImportObserver
{
public:
    void fileFinished(const library::ImportProgress &, IKImageItemPtr) override {}
    void importLocalFolderChanged(bool, const QString &) override {}
};

// Decodes the whole file into ffmpeg's null output and returns what it complains about. An empty
// result means exit code 0 and no message.
QString decodeErrors(const QString &path)
{
    const auto r = testsupport::run(QStringLiteral("ffmpeg"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"),
                                                               path, QStringLiteral("-f"), QStringLiteral("null"), QStringLiteral("-")});
    // A failure without any text gets a text of its own, or callers would take it for a clean
    // decode.
    if (r.exitCode != 0 && r.err.trimmed().isEmpty())
        return QStringLiteral("ffmpeg failed");
    return QString::fromUtf8(r.err.trimmed());
}

class Robustness : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_tmp.isValid());
        m_work = m_tmp.filePath(QStringLiteral("work"));
        m_storage = m_tmp.filePath(QStringLiteral("storage"));
        QDir().mkpath(m_work);
        QDir().mkpath(m_storage);
        // The commands are built from this environment, so it has to exist first. The members are
        // declared in the same order, so the commands are also destroyed before the environment,
        // and that before m_dates and m_viewer.
        m_standard = std::make_unique<StandardWriterEnvironment>(m_dates, m_viewer, m_storage);
        m_commands = std::make_unique<MetadataCommands>(m_standard->env(), m_storage);
    }

    // Imports source (a scratch copy), prints its record, saves it with a new title
    // and checks the source and the storage folder afterwards.
    void importAndSave(const QString &source)
    {
        SCOPED_TRACE(source.toStdString());
        const QString hash = testsupport::sha256(source);
        {
            // Needs a name: an unnamed object would be destroyed at the end of the statement and
            // guard nothing. The block ends before the checks, so the time ffmpeg takes to decode
            // does not count towards the bound.
            const Watchdog watchdog(source, std::chrono::seconds(180));
            const IKImageItemPtr record = m_importer.readFile(source, library::ImportMode::SingleFile);
            // No record is an accepted outcome for a damaged file; the checks below still apply.
            if (record) {
                (void)library::recordsToJson({record});
                (void)library::recordToText(*record);
                SaveInputs inputs;
                showRecord(inputs, *record);
                // Whatever is not audio is edited through the video fields, pictures such as
                // GPS.jpg included.
                if (isAudioFile(source)) {
                    beginEditing(inputs, AudioField::Title);
                    inputs.audio[AudioField::Title] = QStringLiteral("New title");
                } else {
                    beginEditing(inputs, VideoField::Title);
                    inputs.video[VideoField::Title] = QStringLiteral("New title");
                }
                m_commands->SaveMeidaFileChangesAction({record}, inputs);
                // Writing may go on after the action returns. Without this wait the checks could
                // see a half-written folder, and a hang in that work would escape the watchdog.
                m_standard->tracker().waitForAll();
            }
        }
        EXPECT_EQ(testsupport::sha256(source), hash) << "source changed";

        // Hidden files are listed too, so a forgotten temporary counts towards the limit of one
        // and is decoded like an output.
        const QStringList left = QDir(m_storage).entryList(QDir::Files | QDir::Hidden | QDir::System);
        EXPECT_LE(left.size(), 1) << left.join(u' ').toStdString();
        for (const QString &name : left) {
            const QString out = QDir(m_storage).filePath(name);
            EXPECT_GT(QFileInfo(out).size(), 0) << "empty output " << name.toStdString();
            const QString errors = decodeErrors(out);
            // An output may carry damage the source holds, never add its own.
            if (!errors.isEmpty()) {
                // Only whether the source has errors matters, not which ones: the two texts are
                // not compared.
                EXPECT_NE(decodeErrors(source), QString()) << "output of a clean source fails to decode: " << errors.toStdString();
            }
            // The storage folder is shared by all files of a test, so it has to be empty again
            // before the next one is counted.
            QFile::remove(out);
            ++m_outputs;
        }
    }

    int m_outputs = 0; // outputs checked so far
    QTemporaryDir m_tmp;
    QString m_work, m_storage;
    PosixFileDates m_dates;
    RecordingFileViewer m_viewer;
    NullObserver m_observer;
    // Built from m_observer, which therefore has to be declared above it.
    library::MediaImporter m_importer{m_observer};
    std::unique_ptr<StandardWriterEnvironment> m_standard;
    std::unique_ptr<MetadataCommands> m_commands;
};

TEST_F(Robustness, DamagedFilesImportAndSaveSafely)
{
    REQUIRE_CORPUS();
    const QDir bad(testsupport::corpusDir() + QStringLiteral("/bad"));
    const QStringList names = bad.entryList(QDir::Files, QDir::Name);
    ASSERT_FALSE(names.isEmpty());
    // Works on copies, so the corpus itself stays as it is even if a save should change its
    // source.
    for (const QString &name : names)
        importAndSave(testsupport::copyCorpus(QStringLiteral("bad/") + name, m_work));
}

TEST_F(Robustness, CutShortFilesImportAndSaveSafely)
{
    REQUIRE_CORPUS();
    const char *sources[] = {"video/small_video.mp4", "video/QuickTime.mov", "audio/itunes10.mp3",
                             "audio/silence-44-s.flac", "audio/has-tags.m4a", "audio/RIFF.wav", "photo/GPS.jpg"};
    for (const char *relative : sources) {
        const QString path = testsupport::corpus(QString::fromLatin1(relative));
        ASSERT_FALSE(path.isEmpty()) << relative;
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        for (int percent : {10, 50, 90}) {
            const QFileInfo info(path);
            // The extension is kept, so the file is still taken for its kind: small_video.mp4 cut
            // to 10 percent becomes small_video-cut10.mp4.
            const QString cut = QStringLiteral("%1/%2-cut%3.%4").arg(m_work, info.completeBaseName()).arg(percent).arg(info.suffix());
            QFile out(cut);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            // Whole-number division rounds down: 1005 bytes at 50 percent leave 502.
            out.write(bytes.left(bytes.size() * percent / 100));
            // Flushes the bytes to disk before the file is hashed and imported.
            out.close();
            importAndSave(cut);
        }
    }
    // importAndSave is content when nothing was written, so without this check the test would pass
    // even if no save ever worked.
    EXPECT_GT(m_outputs, 0) << "no cut file was saved at all";
}

} // namespace
