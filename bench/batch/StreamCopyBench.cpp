// The field copies' streamed copy against cp on one sparse file of N GB:
// time of each and the growth of this process's peak memory during the
// streamed copy (it must stay far below the file's size).
//
//   bench_stream_copy [--gigabytes N]   (default 4)

#include "batch/MediaFieldCopy.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cstdio>

namespace {

long peakKilobytes()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    qint64 gigabytes = 4;
    const QStringList args = app.arguments();
    if (const qsizetype at = args.indexOf(QStringLiteral("--gigabytes")); at >= 0 && at + 1 < args.size())
        gigabytes = args[at + 1].toLongLong();
    QTemporaryDir dir(QStringLiteral("/var/tmp/stream-copy-XXXXXX"));
    const QString source = dir.filePath(QStringLiteral("sparse.mov"));
    QFile file(source);
    if (!file.open(QIODevice::WriteOnly) || !file.resize(gigabytes << 30)) {
        std::fprintf(stderr, "cannot make the sparse file\n");
        return 1;
    }
    file.close();

    const long before = peakKilobytes();
    QElapsedTimer timer;
    timer.start();
    const QString error = tagmoor::batch::streamCopy(source, dir.filePath(QStringLiteral("copy.mov")), false);
    const double streamSeconds = timer.nsecsElapsed() / 1e9;
    const long growth = peakKilobytes() - before;
    if (!error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    QFile::remove(dir.filePath(QStringLiteral("copy.mov")));

    timer.restart();
    // Dense like the streamed copy: both write every byte.
    QProcess::execute(QStringLiteral("cp"), {QStringLiteral("--sparse=never"), source, dir.filePath(QStringLiteral("cp.mov"))});
    const double cpSeconds = timer.nsecsElapsed() / 1e9;

    std::printf("%lld GB sparse file\n", static_cast<long long>(gigabytes));
    std::printf("stream copy: %.2f s, peak memory growth %.1f MB\n", streamSeconds, growth / 1024.0);
    std::printf("cp --sparse=never: %.2f s\n", cpSeconds);
    std::printf("time ratio stream copy / cp: %.2f\n", streamSeconds / cpSeconds);
    return 0;
}
