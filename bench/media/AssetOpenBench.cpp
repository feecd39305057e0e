// Opening assets for their metadata: files per second over a folder of 1,000
// small MP4 and MP3 files with varied tags, against `exiftool -j -fast` on the
// same folder. The folder is generated once (one ffmpeg file per format,
// copied with its title placeholder patched) and reused.
//
//   bench_media [--folder DIR] [google-benchmark flags]

#include "platform/media/MediaAsset.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTextStream>
#include <benchmark/benchmark.h>

using namespace tagmoor::media;

namespace {
// main sets this before anything else reads it; both exiftool runs pass the folder itself rather
// than the file list.
QString g_folder;
// Filled by prepareFolder alone, with full paths. The rates divide by its size, so it must match
// what exiftool finds in the folder.
QStringList g_files;
double g_exiftoolFilesPerSecond = 0;
double g_oursFilesPerSecond = 0;

// With two formats this makes 1,000 files, and prepareFolder compares the folder against twice
// this number. The index is written with four digits, so it must stay at or below 10,000.
constexpr int kFilesPerFormat = 500;
// The last four characters are the counter that gets patched. A copy's title keeps the same 17
// bytes, so the sizes and offsets stored in the MP4 and ID3 structures stay valid.
const QByteArray kPlaceholder = "TagmoorBench-0000";

bool runTool(const QString &program, const QStringList &args, QByteArray *out = nullptr)
{
    QProcess p;
    p.start(program, args);
    // waitForFinished also returns false when the program could not start, so a missing tool and a
    // run over ten minutes both end here.
    if (!p.waitForFinished(600000) || p.exitCode() != 0)
        return false;
    if (out)
        *out = p.readAllStandardOutput();
    return true;
}

// One small file per format with a fixed-length title we can patch in copies.
bool makeTemplate(const QString &path, const QStringList &codecArgs)
{
    // The sine input alone serves MP3. An .mp4 path replaces the whole list, because the video
    // source has to come in as a first input beside the tone.
    QStringList args{"-v", "error", "-y", "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100:duration=1"};
    if (path.endsWith(".mp4"))
        args = QStringList{"-v", "error", "-y", "-f", "lavfi", "-i", "testsrc2=size=160x120:rate=15:duration=1", "-f", "lavfi",
                           "-i", "sine=frequency=440:sample_rate=44100:duration=1"};
    // ffmpeg applies options to the output that follows them, so the codec and metadata arguments
    // must come before the path.
    args << codecArgs << "-metadata" << QString::fromLatin1("title=" + kPlaceholder) << "-metadata" << "artist=Bench Artist"
         << "-metadata" << "album=Bench Album" << path;
    return runTool("ffmpeg", args);
}

bool prepareFolder(const QString &folder)
{
    QDir dir(folder);
    const QStringList existing = dir.entryList({"*.mp4", "*.mp3"}, QDir::Files);
    // Only the count decides on reuse; the files are not opened. With any other count everything
    // is generated again, and equal names are overwritten.
    if (existing.size() == 2 * kFilesPerFormat) {
        for (const QString &f : existing)
            g_files.append(dir.filePath(f));
        return true;
    }
    dir.mkpath(".");
    // The final names end in .mp4 and .mp3, which is what makeTemplate tests to choose its inputs.
    const QString mp4 = dir.filePath("template.mp4.src");
    const QString mp3 = dir.filePath("template.mp3.src");
    if (!makeTemplate(mp4 + ".mp4", {"-c:v", "libx264", "-preset", "ultrafast", "-c:a", "aac", "-f", "mp4"})
        || !makeTemplate(mp3 + ".mp3", {"-c:a", "libmp3lame", "-id3v2_version", "3"}))
        return false;
    for (const QString &tmpl : {mp4 + ".mp4", mp3 + ".mp3"}) {
        QFile f(tmpl);
        if (!f.open(QIODevice::ReadOnly))
            return false;
        const QByteArray bytes = f.readAll();
        f.close();
        // The template matches the name filter above, so leaving it in the folder would give 1,001
        // files and defeat reuse on the next run.
        QFile::remove(tmpl);
        const qsizetype at = bytes.indexOf(kPlaceholder);
        if (at < 0)
            return false;
        const QString ext = tmpl.endsWith(".mp4") ? "mp4" : "mp3";
        for (int i = 0; i < kFilesPerFormat; ++i) {
            QByteArray copy = bytes;
            // For i = 42 this overwrites the "0000" at offset 13 of the placeholder with "0042",
            // giving the title "TagmoorBench-0042" in mp4-0042.mp4. The first four-byte length
            // equals the second, so nothing after it moves.
            copy.replace(at + kPlaceholder.size() - 4, 4, QByteArray::number(i).rightJustified(4, '0'));
            QFile out(dir.filePath(QStringLiteral("%1-%2.%3").arg(ext).arg(i, 4, 10, QLatin1Char('0')).arg(ext)));
            if (!out.open(QIODevice::WriteOnly) || out.write(copy) != copy.size())
                return false;
            g_files.append(out.fileName());
        }
    }
    return true;
}

void BM_OpenAssetsForMetadata(benchmark::State &state)
{
    // Summed over all iterations, hence the division by iterations times files for the per-file
    // average.
    qint64 items = 0;
    for (auto _ : state) {
        for (const QString &path : g_files) {
            const auto asset = MediaAsset::open(path);
            items += asset->metadata().size();
            benchmark::DoNotOptimize(asset->duration());
        }
    }
    // kIsRate divides the total by the measured time. This benchmark does not ask for real time,
    // so the rate rests on CPU time, unlike the exiftool one.
    state.counters["files_per_second"] =
        benchmark::Counter(double(state.iterations()) * double(g_files.size()), benchmark::Counter::kIsRate);
    state.counters["items_per_file"] = double(items) / double(state.iterations() * g_files.size());
}
BENCHMARK(BM_OpenAssetsForMetadata)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// One exiftool process reads the whole folder, so its start-up cost is spread over all files. A
// failed run is reported as skipped, without a rate.
void BM_ExiftoolFast(benchmark::State &state)
{
    for (auto _ : state) {
        QByteArray out;
        if (!runTool("exiftool", {"-j", "-fast", "-q", g_folder}, &out)) {
            state.SkipWithError("exiftool failed");
            return;
        }
        benchmark::DoNotOptimize(out);
    }
    state.counters["files_per_second"] =
        benchmark::Counter(double(state.iterations()) * double(g_files.size()), benchmark::Counter::kIsRate);
}
// The work happens in a child process, whose CPU time is not charged to this thread; real time is
// the one that counts.
BENCHMARK(BM_ExiftoolFast)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// Wall-clock comparison printed after the Google Benchmark table.
double filesPerSecond(const std::function<void()> &run)
{
    // Times a single call that must go through the whole list: 1,000 files in 0.25 s give 4,000
    // files per second.
    QElapsedTimer t;
    t.start();
    run();
    return double(g_files.size()) / (double(t.nsecsElapsed()) / 1e9);
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    g_folder = QDir::temp().filePath("tagmoor-bench-media");
    // The bound leaves room for a value, so a trailing --folder is ignored here; if it is
    // repeated, the last one wins.
    for (int i = 1; i + 1 < argc; ++i)
        if (QByteArray(argv[i]) == "--folder")
            g_folder = QString::fromLocal8Bit(argv[i + 1]);
    if (!prepareFolder(g_folder)) {
        QTextStream(stderr) << "cannot prepare " << g_folder << " (ffmpeg needed)\n";
        return 1;
    }
    // Drops --folder and its value, so Initialize gets the program name and the remaining flags.
    // The pointers still refer to argv's own strings.
    std::vector<char *> args;
    for (int i = 0; i < argc; ++i) {
        if (QByteArray(argv[i]) == "--folder") {
            ++i;
            continue;
        }
        args.push_back(argv[i]);
    }
    int n = int(args.size());
    benchmark::Initialize(&n, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // These passes run after the registered benchmarks and measure both sides by wall clock, which
    // makes the printed ratio independent of the CPU-time rate above.
    g_oursFilesPerSecond = filesPerSecond([] {
        for (const QString &path : g_files)
            benchmark::DoNotOptimize(MediaAsset::open(path)->metadata().size());
    });
    g_exiftoolFilesPerSecond = filesPerSecond([] { runTool("exiftool", {"-j", "-fast", "-q", g_folder}); });
    QTextStream(stdout) << QStringLiteral("\n%1 files: ours %2 files/s, exiftool -j -fast %3 files/s, ratio %4x\n")
                               .arg(g_files.size())
                               .arg(g_oursFilesPerSecond, 0, 'f', 0)
                               .arg(g_exiftoolFilesPerSecond, 0, 'f', 0)
                               .arg(g_oursFilesPerSecond / g_exiftoolFilesPerSecond, 0, 'f', 1);
    return 0;
}
