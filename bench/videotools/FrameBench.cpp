// Still frames decoded by the three users of the frame decoder on one
// generated clip: import thumbnails (first picture, scaled down), the frame
// tools' forward walk (a picture every 0.2 s) and the image generator's exact
// frames (one a second, each found by a seek). Run:
//   build/release/bench/videotools/bench_frames
// TAGMOOR_BENCH_SECONDS sets the clip length (default 20 s of 1280x720, 30 fps).
#include "library/VideoFrameGrabber.h"
#include "platform/export/ImageGenerator.h"
#include "videotools/FfmpegFrameSource.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace tagmoor;

namespace {

double clipSeconds()
{
    return qEnvironmentVariable("TAGMOOR_BENCH_SECONDS", QStringLiteral("20")).toDouble();
}

const QString &clip()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString out = dir.filePath(QStringLiteral("clip.mp4"));
        QProcess ffmpeg;
        ffmpeg.start(QStringLiteral("ffmpeg"),
                     {"-v", "error", "-y", "-f", "lavfi", "-i",
                      QStringLiteral("testsrc2=size=1280x720:rate=30:duration=%1").arg(clipSeconds()), "-f", "lavfi",
                      "-i", QStringLiteral("sine=frequency=440:sample_rate=48000:duration=%1").arg(clipSeconds()),
                      "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", "-c:a", "aac", out});
        return ffmpeg.waitForFinished(-1) && ffmpeg.exitCode() == 0 ? out : QString();
    }();
    return path;
}

void BM_Thumbnail(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(library::grabVideoFrame(clip(), 128));
}

void BM_FrameToolWalk(benchmark::State &state)
{
    for (auto _ : state) {
        auto source = videotools::FfmpegFrameSource::open(clip());
        for (double t = 0; t < clipSeconds(); t += 0.2)
            benchmark::DoNotOptimize(source->frameAt(t, true));
    }
}

void BM_ImageGeneratorExact(benchmark::State &state)
{
    for (auto _ : state) {
        media::ImageGenerator generator(clip());
        generator.setRequestedTimeToleranceBefore(media::MediaTime::zero());
        generator.setRequestedTimeToleranceAfter(media::MediaTime::zero());
        for (double t = 0.5; t < clipSeconds(); t += 1.0)
            benchmark::DoNotOptimize(generator.copyImageAtTime(media::MediaTime::fromSeconds(t, 600)));
    }
}

BENCHMARK(BM_Thumbnail)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();
BENCHMARK(BM_FrameToolWalk)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_ImageGeneratorExact)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (clip().isEmpty())
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
