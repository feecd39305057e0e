// Save timings: a large video saved with a new title against cp of the same
// file, and one save over a batch of small files.
//
//   bench_writers [--size-mb N] [--files N] [--dir DIR]
//
// Fixtures are made with ffmpeg in DIR (default: a temporary folder); the
// large one is a high-rate clip repeated by stream copy until it reaches N MB.

#include "library/AudioMetadataReader.h"
#include "library/VideoMetadataReader.h"
#include "model/FileTypes.h"
#include "platform/PosixFileDates.h"
#include "platform/RecordingFileViewer.h"
#include "writers/MetadataCommands.h"
#include "writers/PaneEditing.h"
#include "writers/StandardWriterEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

using namespace tagmoor;
using namespace tagmoor::writers;

namespace {

bool run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(-1);
    if (p.exitCode() != 0)
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(program), p.readAllStandardError().constData());
    return p.exitCode() == 0;
}

bool ffmpeg(const QStringList &args)
{
    return run(QStringLiteral("ffmpeg"), QStringList{"-v", "error", "-y"} + args);
}

IKImageItemPtr import(const QString &path)
{
    const library::MediaSources sources = library::MediaSources::withoutIndex();
    if (isAudioFile(path))
        return library::AudioMetadataReader(sources).read(path);
    return library::VideoMetadataReader(sources).read(path, library::ImportMode::SingleFile);
}

// Seconds for one save of records with a new title, all exports waited for.
double timedSave(const QList<IKImageItemPtr> &records, const QString &storage)
{
    PosixFileDates dates;
    RecordingFileViewer viewer;
    StandardWriterEnvironment env(dates, viewer, storage);
    MetadataCommands commands(env.env(), storage);
    SaveInputs inputs;
    showRecord(inputs, *records.first());
    beginEditing(inputs, VideoField::Title);
    inputs.video[VideoField::Title] = QStringLiteral("Benchmark");
    beginEditing(inputs, AudioField::Title);
    inputs.audio[AudioField::Title] = QStringLiteral("Benchmark");
    QElapsedTimer timer;
    timer.start();
    commands.SaveMeidaFileChangesAction(records, inputs);
    env.tracker().waitForAll();
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    if (env.tracker().outputs().size() != records.size())
        std::fprintf(stderr, "only %lld of %lld outputs written\n", qlonglong(env.tracker().outputs().size()),
                     qlonglong(records.size()));
    return seconds;
}

double timedCopy(const QString &from, const QString &to)
{
    QElapsedTimer timer;
    timer.start();
    run(QStringLiteral("cp"), {from, to});
    return double(timer.nsecsElapsed()) / 1e9;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int sizeMb = 1024;
    int files = 200;
    QString dir;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--size-mb"))
            sizeMb = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--files"))
            files = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--dir"))
            dir = args[i + 1];
    }
    QTemporaryDir tmp;
    if (dir.isEmpty())
        dir = tmp.path();
    QDir().mkpath(dir + QStringLiteral("/store"));
    QDir().mkpath(dir + QStringLiteral("/small"));

    // Large video: a 20 s high-rate clip repeated until the size is reached.
    const QString piece = dir + QStringLiteral("/piece.mp4");
    const QString big = dir + QStringLiteral("/big.mp4");
    if (!QFileInfo::exists(big)) {
        if (!ffmpeg({"-f", "lavfi", "-i", "testsrc2=s=1280x720:r=30:d=20", "-f", "lavfi", "-i", "sine=d=20",
                     "-c:v", "libx264", "-preset", "ultrafast", "-b:v", "40M", "-c:a", "aac", "-shortest", piece}))
            return 1;
        const qint64 pieceSize = QFileInfo(piece).size();
        const int loops = int(qint64(sizeMb) * 1024 * 1024 / qMax<qint64>(1, pieceSize));
        if (!ffmpeg({"-stream_loop", QString::number(loops), "-i", piece, "-c", "copy", big}))
            return 1;
    }
    const double bigSize = double(QFileInfo(big).size()) / (1024.0 * 1024.0);
    // Three alternating rounds; the best of each (the page cache favours later runs alike).
    double copy = 1e9, save = 1e9;
    for (int round = 0; round < 3; ++round) {
        run(QStringLiteral("sync"), {});
        copy = qMin(copy, timedCopy(big, dir + QStringLiteral("/store/copy.mp4")));
        QFile::remove(dir + QStringLiteral("/store/copy.mp4"));
        run(QStringLiteral("sync"), {});
        save = qMin(save, timedSave({import(big)}, dir + QStringLiteral("/store")));
        QFile::remove(dir + QStringLiteral("/store/big.mp4"));
    }
    std::printf("large video: %.0f MB, cp %.2f s, save %.2f s, ratio %.2f (best of 3)\n", bigSize, copy, save,
                save / copy);

    // Small files: half short clips, half MP3 tones.
    const QString clip = dir + QStringLiteral("/clip.mp4");
    const QString tone = dir + QStringLiteral("/tone.mp3");
    if (!ffmpeg({"-f", "lavfi", "-i", "testsrc=s=320x240:d=1", "-c:v", "libx264", "-preset", "ultrafast", clip})
        || !ffmpeg({"-f", "lavfi", "-i", "sine=d=1", tone}))
        return 1;
    QList<IKImageItemPtr> records;
    for (int i = 0; i < files; ++i) {
        const QString path = dir + QStringLiteral("/small/f%1.%2").arg(i).arg(i % 2 ? "mp3" : "mp4");
        QFile::copy(i % 2 ? tone : clip, path);
        records << import(path);
    }
    const double batch = timedSave(records, dir + QStringLiteral("/store"));
    std::printf("batch: %d small files, save %.2f s, %.1f ms per file\n", files, batch, batch * 1000.0 / files);
    return 0;
}
