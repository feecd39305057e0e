// Pass-through export of a large video with a changed title, timed against
// cp of the same file and against "ffmpeg -c copy". The source (at least 1 GB)
// is generated in the temporary folder on the first run and kept for later runs.
//
//   bench_export_passthrough [size-in-MiB, default 1100]

#include "platform/export/ExportSession.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace tagmoor::media;

namespace {

// Waits without a time limit, since a large copy can outlast the 30 seconds QProcess allows by
// default. True needs a program that started, did not crash and returned 0; its error output goes
// straight to this process's.
bool run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(program, args);
    return p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Builds the big file by encoding one 20-second piece and then looping it with stream copy, so
// only the piece costs encoding time. Returns an empty string when either ffmpeg step fails.
QString makeSource(const QString &dir, qint64 minBytes)
{
    const QString big = dir + "/big.mp4";
    // A missing file has size 0 and one left from a run with a smaller size falls short, so both
    // are generated anew.
    if (QFileInfo(big).size() >= minBytes)
        return big;
    const QString piece = dir + "/piece.mp4";
    std::printf("generating a %lld MiB source in %s ...\n", minBytes >> 20, qPrintable(dir));
    if (!run("ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i", "testsrc2=size=1920x1080:rate=30:duration=20", "-f",
                        "lavfi", "-i", "sine=frequency=440:duration=20", "-c:v", "libx264", "-preset", "ultrafast",
                        "-qp", "8", "-pix_fmt", "yuv420p", "-c:a", "aac", piece}))
        return {};
    // At least 1, as the next line divides by it.
    const qint64 pieceSize = std::max<qint64>(1, QFileInfo(piece).size());
    // -stream_loop counts the extra plays after the first. A 100 MiB piece and a 1100 MiB minimum
    // give 1100 / 100 + 1 = 12 loops, thus 13 plays or about 1300 MiB, which leaves room for the
    // rounding down of the division.
    const qint64 loops = minBytes / pieceSize + 1;
    if (!run("ffmpeg", {"-v", "error", "-y", "-stream_loop", QString::number(loops), "-i", piece, "-c", "copy",
                        "-metadata", "title=Original", big}))
        return {};
    QFile::remove(piece);
    return big;
}

// Sorts its own copy, so the caller's list keeps its order. The list must not be empty; three
// times give index 1.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Both removals stay outside the clock: the first makes each contender create its output anew
// instead of overwriting one, the second frees the disk space before the next run. A failed run is
// reported, but its time is still returned and enters the median.
double timed(const std::function<bool()> &work, const QString &output)
{
    QFile::remove(output);
    QElapsedTimer t;
    t.start();
    const bool ok = work();
    const double s = t.nsecsElapsed() / 1e9;
    if (!ok)
        std::printf("  run failed\n");
    QFile::remove(output);
    return s;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const qint64 mib = argc > 1 ? QString::fromLocal8Bit(argv[1]).toLongLong() : 1100;
    const QString dir = QDir::tempPath() + "/tagmoor-bench-export";
    QDir().mkpath(dir);
    const QString source = makeSource(dir, mib << 20);
    if (source.isEmpty()) {
        std::fprintf(stderr, "could not make the source\n");
        return 1;
    }
    const QString out = dir + "/out.mp4";
    std::printf("source: %.1f MiB\n", QFileInfo(source).size() / 1048576.0);
    // The path is passed as an argument, which sh -c exposes as $0, so spaces or quotes in it need
    // no escaping.
    run("sh", {"-c", "cat \"$0\" > /dev/null", source}); // warm the page cache for every contender

    std::vector<double> cp, ffmpeg, ours, oursFirst;
    auto export_ = [&](bool movieBoxFirst) {
        ExportSession session(source, kPresetPassthrough);
        session.setOutputPath(out);
        session.setOutputFileType(OutputFileType::MPEG4);
        session.setShouldOptimizeForNetworkUse(movieBoxFirst);
        MetadataItem title;
        title.keySpace = kKeySpaceiTunes;
        title.key = QStringLiteral("%A9nam");
        title.value = QStringLiteral("Changed");
        session.setMetadata({title});
        session.exportAsynchronously({});
        // The export runs asynchronously; without this wait the timer would stop too early and the
        // status below could be read before the end.
        session.waitUntilFinished();
        if (session.status() != ExportStatus::Completed)
            std::printf("  export: %s\n", qPrintable(session.error()));
        return session.status() == ExportStatus::Completed;
    };
    // The contenders take turns within each round, so a slow spell of the machine does not fall on
    // one of them alone.
    for (int i = 0; i < 3; ++i) {
        cp.push_back(timed([&] { return run("cp", {source, out}); }, out));
        ffmpeg.push_back(timed([&] {
            return run("ffmpeg", {"-v", "error", "-y", "-i", source, "-map", "0", "-c", "copy", "-metadata",
                                  "title=Changed", out});
        }, out));
        ours.push_back(timed([&] { return export_(false); }, out));
        oursFirst.push_back(timed([&] { return export_(true); }, out));
    }
    const double c = median(cp), f = median(ffmpeg), o = median(ours), m = median(oursFirst);
    std::printf("median of 3: cp %.3f s, ffmpeg -c copy %.3f s, pass-through export %.3f s, "
                "with the movie box moved first %.3f s\n", c, f, o, m);
    std::printf("export / cp = %.2f (target <= 1.20), export / ffmpeg = %.2f, movie box first / cp = %.2f\n",
                o / c, o / f, m / c);
    return 0;
}
