// Import throughput over generated folders of 1,000 and 10,000 small files:
// the folder scan and the single-file import (with stream description), in
// files per second, the 10k/1k time ratio, and exiftool -j -fast over the same
// files for comparison.
//
//   bench_library_import [--no-exiftool] [--keep DIR]
#include "library/MediaLibrary.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

using namespace tagmoor;

namespace {

// Tiny samples of several readers: ID3, info dictionary, AIFF, Ogg, QuickTime, AVI.
const char *const kSamples[] = {"audio/MP3.mp3", "audio/FLAC.flac", "audio/AIFF.aif",
                                "audio/Opus.opus", "video/QuickTime.mov", "video/RIFF.avi"};

QStringList generate(const QString &folder, int count)
{
    QDir().mkpath(folder);
    QStringList files;
    const QString corpus = qEnvironmentVariable("TAGMOOR_CORPUS", QStringLiteral(TAGMOOR_CORPUS_DIR));
    for (int i = 0; i < count; ++i) {
        const QString sample = QString::fromLatin1(kSamples[i % std::size(kSamples)]);
        // 100 files a subfolder, as a real library is laid out.
        const QString dir = folder + QStringLiteral("/d%1").arg(i / 100, 3, 10, QLatin1Char('0'));
        QDir().mkpath(dir);
        const QString path = dir + QStringLiteral("/f%1.").arg(i, 5, 10, QLatin1Char('0'))
                             + QFileInfo(sample).suffix();
        if (!QFile::copy(corpus + QLatin1Char('/') + sample, path)) {
            std::fprintf(stderr, "cannot copy %s\n", qPrintable(sample));
            std::exit(1);
        }
        files << path;
    }
    return files;
}

double importSeconds(const QStringList &paths, size_t expected)
{
    std::vector<IKImageItemPtr> items;
    library::MediaLibrary library(items);
    QElapsedTimer timer;
    timer.start();
    library.importNow(paths);
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    if (items.size() != expected)
        std::fprintf(stderr, "expected %zu records, got %zu\n", expected, items.size());
    return seconds;
}

double exiftoolSeconds(const QString &folder)
{
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    process.start(QStringLiteral("exiftool"), {"-j", "-fast", "-r", "-q", folder});
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit)
        return -1;
    return double(timer.nsecsElapsed()) / 1e9;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const bool withExiftool = !args.contains(QStringLiteral("--no-exiftool"));
    QTemporaryDir temp;
    const QString root = args.contains(QStringLiteral("--keep")) ? args.value(args.indexOf("--keep") + 1) : temp.path();

    struct Row { int count; double scan, single, exif; };
    QList<Row> rows;
    for (int count : {1000, 10000}) {
        const QString folder = root + QStringLiteral("/n%1").arg(count);
        const QStringList files = generate(folder, count);
        Row row{count, 0, 0, -1};
        row.scan = importSeconds({folder}, size_t(count));
        row.single = importSeconds(files, size_t(count));
        if (withExiftool)
            row.exif = exiftoolSeconds(folder);
        rows << row;
        std::printf("%6d files: folder scan %.2f s (%.0f files/s), single files %.2f s (%.0f files/s)", count,
                    row.scan, count / row.scan, row.single, count / row.single);
        if (row.exif > 0)
            std::printf(", exiftool -j -fast %.2f s (%.0f files/s)", row.exif, count / row.exif);
        std::printf("\n");
        std::fflush(stdout);
    }
    std::printf("10k/1k time ratio: folder scan %.2f, single files %.2f", rows[1].scan / rows[0].scan,
                rows[1].single / rows[0].single);
    if (rows[0].exif > 0 && rows[1].exif > 0)
        std::printf(", exiftool %.2f", rows[1].exif / rows[0].exif);
    std::printf(" (10.0 is linear)\n");
    return 0;
}
