#pragma once
// Runs one ffmpeg command line to the end, reporting progress from its
// "-progress pipe:1" output and stopping it when cancelled.

#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>

namespace tagmoor::media {

struct FfmpegRunResult {
    bool ok = false;
    bool cancelled = false;
    QString error;   // last lines ffmpeg printed on failure
};

// expectedSeconds: output duration for the progress fraction (0: no progress).
FfmpegRunResult runFfmpeg(const QStringList &arguments, double expectedSeconds, const std::atomic_bool &cancel,
                          const std::function<void(double)> &progress);

} // namespace tagmoor::media
