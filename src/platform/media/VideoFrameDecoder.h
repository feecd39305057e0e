#pragma once
// The frames of a file's best video stream, decoded with FFmpeg in
// presentation order: seek to the key frame at or before a time, then take
// frames one by one. The thumbnails, the frame tools and the image generator
// each choose their frame from these.

#include "platform/media/FfmpegHandles.h"
#include "platform/media/FrameImage.h"

#include <QImage>
#include <QString>
#include <memory>

namespace tagmoor::media {

class VideoFrameDecoder
{
public:
    struct Options {
        int threads = 0;              // decoder threads; 0 lets FFmpeg choose
        bool attachedPictures = true; // a cover art stream counts as video
        int packetBudget = 20000;     // packets read without a frame before the stream counts as ended
    };
    enum class Failure { None, Unreadable, NoVideo, NoDecoder };

    // Null with the reason when the file cannot be read, has no video or no decoder for it.
    static std::unique_ptr<VideoFrameDecoder> open(const QString &path, const Options &options,
                                                   Failure *failure = nullptr);
    ~VideoFrameDecoder();
    VideoFrameDecoder(const VideoFrameDecoder &) = delete;
    VideoFrameDecoder &operator=(const VideoFrameDecoder &) = delete;

    const AVFormatContext *format() const { return m_format.get(); }
    const AVStream *stream() const { return m_stream; }
    // The stream's first presentation time, in its time base (0 when unknown).
    int64_t startPts() const;
    // Counter-clockwise degrees of the display matrix (0 without one).
    double rotation() const { return m_rotation; }

    // Moves to the key frame at or before pts (stream time base) and empties the
    // decoder; to the stream's start when the demuxer cannot seek there.
    void seek(int64_t pts);
    // The next frame, valid until the next call; null at the end of the stream
    // (the decoder drained) or when packetBudget packets in a row gave none.
    const AVFrame *next();

    // The frame's presentation time (best effort), AV_NOPTS_VALUE when it has none.
    static int64_t presentationPts(const AVFrame *frame);
    // The frame as an image, converted as asked and, when upright, turned by the display matrix.
    QImage image(const AVFrame *frame, const FrameConversion &conversion, bool upright);

private:
    VideoFrameDecoder() = default;

    ffmpeg::FormatPtr m_format;
    ffmpeg::CodecPtr m_codec;
    ffmpeg::PacketPtr m_packet;
    ffmpeg::FramePtr m_frame;
    ffmpeg::ScalerPtr m_scaler;
    AVStream *m_stream = nullptr;
    double m_rotation = 0;
    int m_packetBudget = 0;
    bool m_draining = false;
};

} // namespace tagmoor::media
