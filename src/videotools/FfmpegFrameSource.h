#pragma once
// Frames of a video file decoded with FFmpeg, for times that mostly increase
// (the GIF and frame tools walk forward through the file): one decoder pass,
// seeking only when asked for an earlier time or one far ahead. The frame for
// t is the last one whose presentation time is at or before t, shown upright
// (the track's display rotation applied).

#include "videotools/VideoFrames.h"

#include <memory>

namespace tagmoor::videotools {

class FfmpegFrameSource : public FrameSource
{
public:
    // Null when the file has no decodable video stream.
    static std::unique_ptr<FfmpegFrameSource> open(const QString &path);
    ~FfmpegFrameSource() override;

    std::optional<QImage> frameAt(double seconds, bool exact) override;

private:
    struct State;
    explicit FfmpegFrameSource(std::unique_ptr<State> state);
    std::unique_ptr<State> m;
};

} // namespace tagmoor::videotools
