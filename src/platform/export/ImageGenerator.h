#pragma once
// Still frames of a video file at given times (AVAssetImageGenerator), decoded
// with libavcodec and returned as QImage, optionally turned by the track's
// display matrix.

#include "platform/media/MediaTime.h"

#include <QImage>
#include <QString>
#include <memory>
#include <optional>

namespace tagmoor::media {

class VideoFrameDecoder;

class ImageGenerator
{
public:
    explicit ImageGenerator(const QString &path);
    ~ImageGenerator();
    ImageGenerator(const ImageGenerator &) = delete;
    ImageGenerator &operator=(const ImageGenerator &) = delete;

    // Turn frames as the display matrix says (off by default).
    void setAppliesPreferredTrackTransform(bool on) { m_applyTransform = on; }
    // How far before / after the requested time the frame may lie. Invalid times (the default)
    // mean no limit: the nearest earlier key frame is taken. Zero for both gives the exact frame.
    void setRequestedTimeToleranceBefore(MediaTime t) { m_before = t; }
    void setRequestedTimeToleranceAfter(MediaTime t) { m_after = t; }

    // The frame shown at time (copyCGImageAtTime:actualTime:error:). actualTime receives the
    // frame's presentation time. nullopt with error text when the file has no decodable video
    // or time lies outside it.
    std::optional<QImage> copyImageAtTime(MediaTime time, MediaTime *actualTime = nullptr, QString *error = nullptr);

private:
    std::unique_ptr<VideoFrameDecoder> m_decoder;
    QString m_path;
    bool m_applyTransform = false;
    MediaTime m_before = MediaTime::invalid();
    MediaTime m_after = MediaTime::invalid();
};

} // namespace tagmoor::media
