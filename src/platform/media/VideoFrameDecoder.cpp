/*
 * Decodes one video stream of a file with FFmpeg, frame by frame, and converts frames to images.
 * open() does the whole setup and returns a ready decoder or null with a reason; the other methods
 * rely on what it filled in. next() reuses a single frame, so its pointer holds only until the
 * next call. After the end, seek() makes decoding possible again.
 */
#include "platform/media/VideoFrameDecoder.h"

#include "platform/NativePath.h"
#include "platform/media/FfmpegLog.h"

#include <QTransform>
#include <cmath>

extern "C" {
#include <libavutil/display.h>
}

namespace tagmoor::media {

namespace {

// Counter-clockwise degrees of the stream's display matrix; 0 without a whole one.
double displayRotation(const AVStream *stream)
{
    size_t size = 0;
    const uint8_t *matrix = av_stream_get_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, &size);
    if (!matrix || size < 9 * sizeof(int32_t))
        return 0;
    const double degrees = av_display_rotation_get(reinterpret_cast<const int32_t *>(matrix));
    // A degenerate matrix gives NaN, which must not reach the rounding in image().
    return std::isfinite(degrees) ? degrees : 0;
}

} // namespace

VideoFrameDecoder::~VideoFrameDecoder() = default;

std::unique_ptr<VideoFrameDecoder> VideoFrameDecoder::open(const QString &path, const Options &options,
                                                           Failure *failure)
{
    // The reason is optional. On each early return the half-built decoder is released by its
    // unique_ptr.
    auto fail = [failure](Failure why) {
        if (failure)
            *failure = why;
        return nullptr;
    };
    routeFfmpegLog();
    std::unique_ptr<VideoFrameDecoder> d(new VideoFrameDecoder);
    // The file protocol named: a path never selects another protocol.
    const QByteArray url = "file:" + encodePath(path);
    if (ffmpeg::openInput(d->m_format, url.constData()) < 0
        || avformat_find_stream_info(d->m_format.get(), nullptr) < 0)
        return fail(Failure::Unreadable);
    AVFormatContext *format = d->m_format.get();
    const AVCodec *codec = nullptr;
    const int index = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (index < 0 || !codec)
        return fail(Failure::NoVideo);
    d->m_stream = format->streams[index];
    if (!options.attachedPictures && (d->m_stream->disposition & AV_DISPOSITION_ATTACHED_PIC))
        return fail(Failure::NoVideo);
    // Other streams are discarded so that their packets do not use up the budget in next(), which
    // still checks the index of each packet.
    for (unsigned i = 0; i < format->nb_streams; ++i)
        if (int(i) != index)
            format->streams[i]->discard = AVDISCARD_ALL;
    d->m_codec.reset(avcodec_alloc_context3(codec));
    if (!d->m_codec || avcodec_parameters_to_context(d->m_codec.get(), d->m_stream->codecpar) < 0)
        return fail(Failure::NoDecoder);
    d->m_codec->thread_count = options.threads;
    d->m_packet.reset(av_packet_alloc());
    d->m_frame.reset(av_frame_alloc());
    if (avcodec_open2(d->m_codec.get(), codec, nullptr) < 0 || !d->m_packet || !d->m_frame)
        return fail(Failure::NoDecoder);
    d->m_rotation = displayRotation(d->m_stream);
    d->m_packetBudget = options.packetBudget;
    return d;
}

int64_t VideoFrameDecoder::startPts() const
{
    // A stream need not start at 0; that is only the fallback for an unknown start.
    return m_stream->start_time != AV_NOPTS_VALUE ? m_stream->start_time : 0;
}

void VideoFrameDecoder::seek(int64_t pts)
{
    // Drops frames buffered from the old position and ends the codec's draining state. m_draining
    // must be cleared with it, or next() would give up instead of feeding packets.
    avcodec_flush_buffers(m_codec.get());
    m_draining = false;
    // Lands on a keyframe at or before pts, so the next frames may be earlier than asked for. If
    // that fails, the stream's start is tried.
    if (av_seek_frame(m_format.get(), m_stream->index, pts, AVSEEK_FLAG_BACKWARD) < 0)
        av_seek_frame(m_format.get(), m_stream->index, startPts(), AVSEEK_FLAG_BACKWARD);
}

const AVFrame *VideoFrameDecoder::next()
{
    av_frame_unref(m_frame.get());
    for (int packets = 0;;) {
        const int received = avcodec_receive_frame(m_codec.get(), m_frame.get());
        if (received >= 0)
            return m_frame.get();
        if (received == AVERROR_EOF || m_draining)
            return nullptr;
        // The decoder wants input (or dropped a broken frame): feed it, or drain it at the end.
        if (packets >= m_packetBudget || av_read_frame(m_format.get(), m_packet.get()) < 0) {
            m_draining = true;
            avcodec_send_packet(m_codec.get(), nullptr);
            continue;
        }
        ++packets;
        if (m_packet->stream_index == m_stream->index)
            avcodec_send_packet(m_codec.get(), m_packet.get()); // a broken packet is skipped
        // Each packet read holds a reference, whichever stream it belongs to.
        av_packet_unref(m_packet.get());
    }
}

int64_t VideoFrameDecoder::presentationPts(const AVFrame *frame)
{
    return frame->best_effort_timestamp != AV_NOPTS_VALUE ? frame->best_effort_timestamp : frame->pts;
}

QImage VideoFrameDecoder::image(const AVFrame *frame, const FrameConversion &conversion, bool upright)
{
    QImage image = frameToImage(frame, conversion, m_scaler);
    // Display matrices turn by quarter turns (phones record sideways).
    const int quarters = int(std::lround(-m_rotation / 90.0)) & 3;
    // The matrix angle is counter-clockwise while rotate() turns an image clockwise, hence the
    // minus: -90 gives 1 quarter, and 90 gives -1 & 3 = 3, a turn of 270.
    if (!upright || image.isNull() || quarters == 0)
        return image;
    return image.transformed(QTransform().rotate(90.0 * quarters));
}

} // namespace tagmoor::media
