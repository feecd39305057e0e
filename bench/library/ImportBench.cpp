// Import of folders of small tagged files, whole processes side by side:
// `tagmoor-cli --json info FOLDER` against kid3-cli (a flat folder of MP3s)
// and exiftool -j -fast -r (mixed files in nested folders), with peak memory,
// the time per file at 10,000 (and optionally 100,000) against 1,000 files, and
// MP3s with 3000×3000 covers. Every MP3 has a 30 KB cover, as real music does.
//
//   bench_library_import [--runs N] [--large] [--keep DIR] [--mp3-only]
//
// --large adds 100,000 files (about 3 GB of disk); --keep leaves the folders in
// DIR (bench_library_table reads them, a second run reuses them); --mp3-only
// stops after the 1,000 MP3s.
//
// Ours and the peer run in turns (ours, peer, ours, peer...) after one
// unmeasured warm-up run each, so that a load that comes and goes on a shared
// machine, or files not yet in the page cache, weigh on both alike; each
// side's median is reported with its CPU time.
#include "support/PeerRun.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

using namespace benchsupport;

namespace {

const QStringList kKinds{"mp3", "m4a", "mov", "flac"};

// One sample of each kind in dir: a second of sound (a clip for the movie) with
// title, artist and album, the sound files with the cover as their artwork.
bool makeSamples(const QString &dir, const QString &cover)
{
    const QStringList tags{"-metadata", "title=Song", "-metadata", "artist=Artist", "-metadata", "album=Album",
                           "-metadata", "track=3"};
    const QStringList tone{"-f", "lavfi", "-i", "sine=d=1", "-i", cover, "-map", "0", "-map", "1", "-c:v", "copy",
                           "-disposition:v", "attached_pic"};
    return ffmpeg(tone + QStringList{"-c:a", "libmp3lame", "-b:a", "64k", "-id3v2_version", "3"} + tags
                  + QStringList{dir + "/sample.mp3"})
           && ffmpeg(tone + QStringList{"-c:a", "aac", "-b:a", "64k"} + tags + QStringList{dir + "/sample.m4a"})
           && ffmpeg(tone + QStringList{"-c:a", "flac"} + tags + QStringList{dir + "/sample.flac"})
           && ffmpeg({"-f", "lavfi", "-i", "testsrc2=s=64x48:d=0.2", "-f", "lavfi", "-i", "sine=d=0.2", "-c:v", "mpeg4",
                      "-c:a", "aac", "-b:a", "32k", "-movflags", "use_metadata_tags", "-metadata",
                      "com.apple.quicktime.title=Clip", "-metadata", "com.apple.quicktime.make=Camera", "-metadata",
                      "com.apple.quicktime.location.ISO6709=+48.8577+002.2950+035.000/", dir + "/sample.mov"});
}

bool makeCover(const QString &path, int side, int quality)
{
    return ffmpeg({"-f", "lavfi", "-i", QStringLiteral("testsrc2=s=%1x%1").arg(side), "-frames:v", "1", "-q:v",
                   QString::number(quality), path});
}

// count copies of the samples; kinds cycle, 100 files a subfolder unless flat.
bool fill(const QString &samples, const QString &folder, int count, const QStringList &kinds, bool flat)
{
    if (QFileInfo::exists(folder))
        return true;  // kept from an earlier run
    for (int i = 0; i < count; ++i) {
        const QString kind = kinds[i % kinds.size()];
        const QString dir = flat ? folder : folder + QStringLiteral("/d%1").arg(i / 100, 4, 10, QLatin1Char('0'));
        if (i % 100 == 0 || i == 0)
            QDir().mkpath(dir);
        const QString path = dir + QStringLiteral("/f%1.").arg(i, 6, 10, QLatin1Char('0')) + kind;
        if (!QFile::copy(samples + "/sample." + kind, path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return false;
        }
    }
    return true;
}

// TAGMOOR_BENCH_CLI measures another build (an earlier commit) with the same fixtures.
QString cli()
{
    return qEnvironmentVariable("TAGMOOR_BENCH_CLI", QStringLiteral(TAGMOOR_CLI));
}

QStringList ours(const QString &folder)
{
    return {cli(), "--json", "info", folder};
}
QStringList exiftool(const QString &folder)
{
    return {"exiftool", "-j", "-fast", "-r", "-q", folder};
}
QStringList kid3(const QString &folder)
{
    return {"kid3-cli", "-c", "select all", "-c", "export /dev/stdout 'CSV more quoted' 2", folder};
}

void report(const char *task, int files, const Measured &m)
{
    std::printf("  %-34s %7.3f s  (CPU %6.3f s)  %6.0f files/s  peak %6.0f MB  (%.1f KB a file)\n", task, m.seconds,
                m.cpuSeconds, m.seconds > 0 ? files / m.seconds : 0.0, m.peakKb / 1024.0, double(m.peakKb) / files);
}

// Medians of runs of ours and of the peer taken in turns, after a warm-up run of each.
std::pair<Measured, Measured> inTurns(int runs, const QStringList &oursArgs, const QStringList &peerArgs, bool peer)
{
    measure(oursArgs);
    if (peer)
        measure(peerArgs);
    std::vector<Measured> a, b;
    for (int i = 0; i < runs; ++i) {
        a.push_back(measure(oursArgs));
        if (peer)
            b.push_back(measure(peerArgs));
    }
    auto median = [](std::vector<Measured> all) {
        if (all.empty())
            return Measured{};
        std::sort(all.begin(), all.end(), [](const Measured &x, const Measured &y) { return x.seconds < y.seconds; });
        return all[all.size() / 2];
    };
    return {median(a), median(b)};
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QStringList args = app.arguments();
    const int runs = args.contains("--runs") ? std::max(1, args.value(args.indexOf("--runs") + 1).toInt()) : 3;
    QTemporaryDir temp;
    const QString root = args.contains("--keep") ? args.value(args.indexOf("--keep") + 1) : temp.path();
    const QString samples = root + "/samples";
    QDir().mkpath(samples);
    if (!makeCover(samples + "/cover.jpg", 500, 2) || !makeSamples(samples, samples + "/cover.jpg"))
        return 1;
    std::printf("samples: cover %lld bytes; mp3 %lld, m4a %lld, mov %lld, flac %lld bytes\n",
                QFileInfo(samples + "/cover.jpg").size(), QFileInfo(samples + "/sample.mp3").size(),
                QFileInfo(samples + "/sample.m4a").size(), QFileInfo(samples + "/sample.mov").size(),
                QFileInfo(samples + "/sample.flac").size());

    // 1,000 MP3s in one folder, against kid3-cli reading the same tags.
    const QString mp3s = root + "/mp3-1000";
    if (!fill(samples, mp3s, 1000, {"mp3"}, true))
        return 1;
    std::printf("1,000 MP3s in one folder:\n");
    const auto [oursMp3, kid3Mp3] = inTurns(std::max(runs, 5), ours(mp3s), kid3(mp3s), installed("kid3-cli"));
    report("tagmoor-cli --json info", 1000, oursMp3);
    report("kid3-cli select all, export", 1000, kid3Mp3);
    std::printf("  ratio: %s (goal ≤ 0.33)\n", qPrintable(ratio(oursMp3, kid3Mp3, "kid3-cli")));
    if (args.contains("--mp3-only"))
        return 0;

    // Mixed files in nested folders, against exiftool; time per file as the library grows.
    QList<int> counts{1000, 10000};
    if (args.contains("--large"))
        counts << 100000;
    double perFileAt1k = 0;
    for (int count : counts) {
        const QString folder = root + QStringLiteral("/mixed-%1").arg(count);
        if (!fill(samples, folder, count, kKinds, false))
            return 1;
        const int n = count >= 10000 ? 1 : runs;
        std::printf("%d mixed files (MP3, M4A, MOV, FLAC), 100 a folder:\n", count);
        const Measured o = medianOf(n, ours(folder));
        const Measured e = installed("exiftool") ? medianOf(n, exiftool(folder)) : Measured{};
        report("tagmoor-cli --json info", count, o);
        report("exiftool -j -fast -r", count, e);
        std::printf("  ratio: %s (goal ≤ 0.10)\n", qPrintable(ratio(o, e, "exiftool")));
        if (count == 1000)
            perFileAt1k = o.seconds / count;
        else if (perFileAt1k > 0 && o.seconds > 0)
            std::printf("  time per file against 1,000 files: %.2f (goal ≤ 1.2)\n", o.seconds / count / perFileAt1k);
    }

    // 40 MP3s with 3000×3000 covers: the covers must not be decoded on import.
    const QString bigSamples = root + "/big-samples";
    QDir().mkpath(bigSamples);
    if (!makeCover(bigSamples + "/cover.jpg", 3000, 4) || !makeSamples(bigSamples, bigSamples + "/cover.jpg"))
        return 1;
    const QString big = root + "/big-covers-40";
    if (!fill(bigSamples, big, 40, {"mp3"}, true))
        return 1;
    std::printf("40 MP3s with %lld-byte 3000×3000 covers:\n", QFileInfo(bigSamples + "/cover.jpg").size());
    const Measured o = medianOf(runs, ours(big));
    const Measured e = installed("exiftool") ? medianOf(runs, exiftool(big)) : Measured{};
    const Measured k = installed("kid3-cli") ? medianOf(runs, kid3(big)) : Measured{};
    report("tagmoor-cli --json info", 40, o);
    report("exiftool -j -fast -r", 40, e);
    report("kid3-cli select all, export", 40, k);
    std::printf("  ratios: %s, %s\n", qPrintable(ratio(o, e, "exiftool")), qPrintable(ratio(o, k, "kid3-cli")));
    return 0;
}
