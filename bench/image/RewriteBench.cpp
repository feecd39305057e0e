// Rewriting a changed Exif date into 200 JPEGs, against cp of the same files and
// against one exiftool run over copies of them.
//
//   bench_image_rewrite [--files N] [--rounds R] [--corpus DIR] [--ours-only]
// Prints the best time of R rounds of each and the ratios, for the file API
// (ImageSource::createWithFile, ImageDestination::writeToFile) and the in-memory one.

#include "platform/image/ImageDestination.h"
#include "platform/image/ImageEncoders.h"
#include "platform/image/ImageProperties.h"
#include "platform/image/ImageSource.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <memory>

#include <unistd.h>

using namespace tagmoor::image;

namespace {

// Keeps only the photos that ImageSource can open and ImageDestination accepts for writing, then
// copies them in turn until there are enough files. The list is empty when no photo qualifies,
// which main treats as an error.
QStringList prepare(const QString &corpus, const QString &dir, int files)
{
    QStringList samples;
    const QDir photos(corpus + QStringLiteral("/photo"));
    for (const QString &name : photos.entryList({QStringLiteral("*.jpg"), QStringLiteral("*.JPG")}, QDir::Files, QDir::Name)) {
        QFile file(photos.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const auto source = ImageSource::createWithData(file.readAll());
        if (source && ImageDestination::createWithData(source->type(), source->count()))
            samples << photos.filePath(name);
    }
    QStringList paths;
    for (int i = 0; i < files && !samples.isEmpty(); ++i) {
        const QString path = QStringLiteral("%1/IMG_%2.jpg").arg(dir).arg(i, 4, 10, QLatin1Char('0'));
        // The samples repeat in name order: with 30 of them, IMG_0030.jpg is a copy of the first
        // again, so the same corpus gives the same input set on each run.
        QFile::copy(samples[i % samples.size()], path);
        // QFile::copy carries the sample's permissions over, so a read-only corpus would otherwise
        // leave read-only inputs.
        QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        paths << path;
    }
    return paths;
}

// Nanoseconds summed over all files of a run; the zero defaults matter because each lap adds to
// them.
struct Phases {
    qint64 read = 0, source = 0, rewrite = 0, write = 0;
};

// The photo rewrite as the photo commands run it: the in-memory API (the whole file
// read, the result's bytes written), or the file API (the head read, the scans
// copied from the source file by the kernel).
qint64 rewriteAll(const QStringList &inputs, const QString &outDir, bool fileApi, Phases *phases = nullptr)
{
    QElapsedTimer timer, phase;
    timer.start();
    // Adds the time since the last phase.start() to the given field and restarts the clock, so
    // consecutive laps cover a file's work without gaps. Without a Phases object it only restarts
    // the clock.
    auto lap = [&](qint64 Phases::*field) {
        if (phases)
            phases->*field += phase.nsecsElapsed();
        phase.start();
    };
    const PropertyDictionary changes{{kCGImagePropertyExifDictionary,
                                      PropertyDictionary{{kCGImagePropertyExifDateTimeOriginal, "2019:05:04 10:00:00"}}}};
    for (const QString &input : inputs) {
        // Restarted for each file, so the time spent on a file that was skipped halfway is not
        // added to the next one's read.
        phase.start();
        std::unique_ptr<ImageSource> source;
        if (fileApi) {
            // Nothing has been read at this point, so the read phase stays near zero for the file
            // API and its reading counts under source.
            lap(&Phases::read);
            source = ImageSource::createWithFile(input);
        } else {
            QFile file(input);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QByteArray bytes = file.readAll();
            lap(&Phases::read);
            source = ImageSource::createWithData(bytes);
        }
        lap(&Phases::source);
        if (!source)
            continue;
        auto destination = ImageDestination::createWithData(source->type(), source->count());
        if (!destination)
            continue;
        // The destination was created for source->count() images, so each is added, with the same
        // date change.
        for (int i = 0; i < source->count(); ++i)
            destination->addImageFromSource(*source, i, changes);
        if (!destination->finalize())
            fprintf(stderr, "rewrite failed: %s\n", qPrintable(input));
        // This lap also covers creating the destination, not just finalize().
        lap(&Phases::rewrite);
        // Same file name in another folder: the inputs stay unchanged and serve all later rounds
        // and tools.
        const QString output = outDir + QLatin1Char('/') + QFileInfo(input).fileName();
        if (fileApi)
            destination->writeToFile(output);
        else
            writeFileAtomically(output, destination->data());
        lap(&Phases::write);
    }
    return timer.nsecsElapsed();
}

// The time includes starting the process, and the wait ends after ten minutes. It is taken before
// the exit code is checked, so printing an error is not counted; a failed run still returns its
// time.
qint64 runTool(const QString &program, const QStringList &args)
{
    QElapsedTimer timer;
    timer.start();
    QProcess process;
    process.start(program, args);
    process.waitForFinished(600000);
    const qint64 elapsed = timer.nsecsElapsed();
    if (process.exitCode() != 0)
        fprintf(stderr, "%s failed: %s\n", qPrintable(program), process.readAllStandardError().constData());
    return elapsed;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("tagmoor.*.debug=false\ntagmoor.*.info=false"));
    int files = 200, rounds = 3;
    const bool oursOnly = app.arguments().contains(QStringLiteral("--ours-only")); // for profiling
    QString corpus = QStringLiteral(TAGMOOR_CORPUS_DIR);
    const QStringList args = app.arguments();
    // An option counts only if a value follows it, so a trailing "--files" leaves the default. The
    // inner ++i steps over the value, which is thus not read as an option itself.
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--files"))
            files = args[++i].toInt();
        else if (args[i] == QLatin1String("--rounds"))
            rounds = args[++i].toInt();
        else if (args[i] == QLatin1String("--corpus"))
            corpus = args[++i];
    }
    QTemporaryDir root;
    const QString inDir = root.filePath(QStringLiteral("in"));
    QDir().mkpath(inDir);
    const QStringList inputs = prepare(corpus, inDir, files);
    if (inputs.isEmpty()) {
        fprintf(stderr, "no writable JPEG samples in %s\n", qPrintable(corpus));
        return 1;
    }
    qint64 bytes = 0;
    for (const QString &path : inputs)
        bytes += QFileInfo(path).size();

    // Starting at the largest value lets the first round's time always win the std::min.
    qint64 ours = LLONG_MAX, memory = LLONG_MAX, copy = LLONG_MAX, tool = LLONG_MAX;
    for (int round = 0; round < rounds; ++round) {
        // New folders for each round, so no run finds files of the same name to replace.
        const QString outDir = root.filePath(QStringLiteral("ours%1").arg(round));
        const QString memoryDir = root.filePath(QStringLiteral("memory%1").arg(round));
        const QString cpDir = root.filePath(QStringLiteral("cp%1").arg(round));
        const QString toolDir = root.filePath(QStringLiteral("tool%1").arg(round));
        QDir().mkpath(outDir);
        QDir().mkpath(memoryDir);
        QDir().mkpath(cpDir);
        // Each timed run starts with no dirty pages, so that none pays for another's writeback.
        ::sync();
        ours = std::min(ours, rewriteAll(inputs, outDir, true));
        ::sync();
        memory = std::min(memory, rewriteAll(inputs, memoryDir, false));
        if (oursOnly)
            continue;
        ::sync();
        // cp gets all inputs in one call with the folder as its last argument, so its start-up is
        // paid once.
        copy = std::min(copy, runTool(QStringLiteral("cp"), QStringList(inputs) << cpDir));
        // exiftool works on copies in place.
        QDir().mkpath(toolDir);
        // This copy only prepares files for exiftool, so its time is dropped.
        runTool(QStringLiteral("cp"), QStringList(inputs) << toolDir);
        // -overwrite_original stops exiftool from keeping a backup beside each file, which would
        // add work the other contenders don't do.
        QStringList toolArgs{QStringLiteral("-q"), QStringLiteral("-overwrite_original"),
                             QStringLiteral("-DateTimeOriginal=2019:05:04 10:00:00")};
        for (const QString &path : inputs)
            toolArgs << toolDir + QLatin1Char('/') + QFileInfo(path).fileName();
        ::sync();
        tool = std::min(tool, runTool(QStringLiteral("exiftool"), toolArgs));
    }
    printf("%d JPEGs, %.1f MB, best of %d rounds\n", int(inputs.size()), bytes / 1e6, rounds);
    // Extra runs just for the breakdown by phase; their totals do not enter the best times printed
    // below.
    for (const bool fileApi : {true, false}) {
        Phases phases;
        const QString phaseDir = root.filePath(fileApi ? QStringLiteral("phases-file") : QStringLiteral("phases-memory"));
        QDir().mkpath(phaseDir);
        ::sync();
        rewriteAll(inputs, phaseDir, fileApi, &phases);
        // The file API reads a JPEG's head inside the source and copies its scans in the write.
        printf("one %s run: read %.1f ms, source %.1f ms, rewrite %.1f ms, write %.1f ms\n",
               fileApi ? "file API  " : "memory API", phases.read / 1e6, phases.source / 1e6, phases.rewrite / 1e6,
               phases.write / 1e6);
    }
    printf("rewrite, file API:    %8.1f ms\n", ours / 1e6);
    printf("rewrite, memory API:  %8.1f ms\n", memory / 1e6);
    // The casts keep the division from being an integer one. Above 1 means slower than cp: 300 ms
    // against 100 ms prints 3.00.
    printf("cp:                   %8.1f ms   rewrite/cp       = %.2f (memory API %.2f)\n", copy / 1e6,
           double(ours) / copy, double(memory) / copy);
    // This ratio is the other way round, with exiftool's time on top, so here above 1 means the
    // rewrite is faster.
    printf("exiftool:             %8.1f ms   exiftool/rewrite = %.1f (memory API %.1f)\n", tool / 1e6,
           double(tool) / ours, double(tool) / memory);
    return 0;
}
