// Video tools against the ffmpeg program on the same large generated video:
// container conversion against "ffmpeg -c copy", medium-quality compression
// against ffmpeg with the same encoder settings. Run:
//   build/release/bench/videotools/bench_videotools
// TAGMOOR_BENCH_SECONDS sets the clip length (default 60 s of 1280x720).
#include "platform/MainThread.h"
#include "videotools/StandardVideoServices.h"
#include "videotools/VideoToolRun.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>

using namespace tagmoor;
using namespace tagmoor::videotools;

namespace {

// Created on first use, shared by all benchmarks and removed with its contents when the program
// ends.
QTemporaryDir &workDir()
{
    static QTemporaryDir dir;
    return dir;
}

// Waits without a time limit, since a long clip can take a while to encode. The -y matters because
// the benchmarks write the same output name on every iteration.
bool ffmpeg(const QStringList &args)
{
    QProcess process;
    process.start(QStringLiteral("ffmpeg"), QStringList{"-v", "error", "-y"} + args);
    return process.waitForFinished(-1) && process.exitCode() == 0;
}

// The source: H.264 + AAC, made once.
const QString &source()
{
    // The static initializer runs once, on the first call. It returns the path even if ffmpeg
    // failed, so main checks that the file exists.
    static const QString path = [] {
        const QString seconds = qEnvironmentVariable("TAGMOOR_BENCH_SECONDS", QStringLiteral("60"));
        const QString out = workDir().filePath(QStringLiteral("large.mp4"));
        // Picture and tone are two separate inputs, so both need the same duration.
        ffmpeg({"-f", "lavfi", "-i", "testsrc2=size=1280x720:rate=30:duration=" + seconds, "-f", "lavfi", "-i",
                "sine=frequency=440:sample_rate=48000:duration=" + seconds, "-c:v", "libx264", "-preset",
                "ultrafast", "-crf", "18", "-pix_fmt", "yuv420p", "-c:a", "aac", "-b:a", "192k", out});
        return out;
    }();
    return path;
}

// One run of a tool over the source, waited for on this thread.
void runTool(VideoTool tool, const QString &title, const QString &storage)
{
    // Kept between calls, so the services are built once and not on each iteration.
    static StandardVideoServices standard;
    IKImageItemPtr item = makeImageItem();
    item->setFilePath(source());
    item->setFileName(QFileInfo(source()).fileName());
    // The request holds a single item, built fresh for each run and pointing at the shared clip.
    // Tool and title together say what is wanted, as in Compress with "Medium video quality".
    VideoToolRequest request{tool, title, {item}, storage, {}};
    VideoToolRun run(request, standard.services(nullptr));
    run.execute();
}

// The folder is made outside the timed loop. The MB counter is the size of the source, to relate
// the time to the data moved.
void BM_ConvertToMov(benchmark::State &state)
{
    const QString storage = workDir().filePath(QStringLiteral("ours"));
    QDir().mkpath(storage);
    for (auto _ : state)
        runTool(VideoTool::Convert, QStringLiteral("Convert to MOV"), storage);
    state.counters["MB"] = double(QFileInfo(source()).size()) / 1e6;
}

// Copies all streams without encoding them again. The faststart flag makes ffmpeg move the index
// to the front, which costs another pass over the file and is part of the time.
void BM_FfmpegCopyToMov(benchmark::State &state)
{
    const QString out = workDir().filePath(QStringLiteral("copy.mov"));
    for (auto _ : state)
        ffmpeg({"-i", source(), "-map", "0", "-c", "copy", "-movflags", "+faststart", out});
}

void BM_CompressMedium(benchmark::State &state)
{
    const QString storage = workDir().filePath(QStringLiteral("ours-medium"));
    QDir().mkpath(storage);
    for (auto _ : state)
        runTool(VideoTool::Compress, QStringLiteral("Medium video quality"), storage);
    // The output keeps the source's file name. Its size is reported next to the time because a
    // quicker encode may simply produce a larger file.
    state.counters["out_MB"] = double(QFileInfo(storage + "/large.mp4").size()) / 1e6;
}

void BM_FfmpegMedium(benchmark::State &state)
{
    const QString out = workDir().filePath(QStringLiteral("ffmpeg-medium.mp4"));
    // The scale filter only ever shrinks: the 1280x720 clip passes at its own size. Even
    // dimensions are forced because yuv420p halves both. Quality is set by crf 23, with the bit
    // rate capped at 4000k.
    for (auto _ : state)
        ffmpeg({"-i", source(), "-vf",
                "scale=w='min(1280,iw)':h='min(720,ih)':force_original_aspect_ratio=decrease:force_divisible_by=2",
                "-c:v", "libx264", "-preset", "medium", "-crf", "23", "-maxrate", "4000k", "-bufsize", "8000k",
                "-pix_fmt", "yuv420p", "-c:a", "aac", "-b:a", "128k", "-movflags", "+faststart", out});
    state.counters["out_MB"] = double(QFileInfo(out).size()) / 1e6;
}

// Real time is used throughout, because the ffmpeg work runs in a child process. The encodes are
// slow and run once, the container copies five times.
BENCHMARK(BM_ConvertToMov)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_FfmpegCopyToMov)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_CompressMedium)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_FfmpegMedium)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // This first call generates the clip, before any benchmark runs, so making it is not timed.
    if (source().isEmpty() || !QFileInfo::exists(source()))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
