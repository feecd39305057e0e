#pragma once
// What the frame tools read from a video and how they write a GIF.

#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <memory>
#include <optional>

namespace tagmoor::videotools {

// Facts of a source the tools decide on.
struct SourceFacts {
    bool readable = false;
    double durationSeconds = 0;
    bool hasVideo = false;
    bool hasAudio = false;
    QSize naturalSize;         // first video track, before its transform
};

// Frames of one opened video, with the track's transform applied.
class FrameSource
{
public:
    virtual ~FrameSource() = default;
    // The frame shown at seconds; exact: the frame at that time (zero
    // tolerance), otherwise the nearest key frame may do. nullopt when none.
    virtual std::optional<QImage> frameAt(double seconds, bool exact) = 0;
};

class VideoMedia
{
public:
    virtual ~VideoMedia() = default;
    virtual SourceFacts facts(const QString &path) const = 0;
    // Null when the file has no decodable video.
    virtual std::unique_ptr<FrameSource> openFrames(const QString &path) const = 0;
};

class GifEncoder
{
public:
    virtual ~GifEncoder() = default;
    // Writes frames as an animated GIF (loopCount 0: endless), each shown for
    // frameSeconds, atomically at path. False on failure (nothing left at path).
    virtual bool write(const QString &path, const QList<QImage> &frames, int loopCount,
                       double frameSeconds) = 0;
};

} // namespace tagmoor::videotools
