#include "library/VideoFrameGrabber.h"
#include "platform/NativePath.h"
#include "platform/media/FrameImage.h"

#include "platform/Log.h"
#include "platform/media/FfmpegHandles.h"

#include <QFile>

extern "C" {
#include <libavutil/display.h>
}

#include <QTransform>
#include <cmath>

namespace tagmoor::library {

namespace {

QImage toImage(const AVFrame *frame, int maxSide)
{
    if (frame->width <= 0 || frame->height <= 0)
        return {};
    const double scale = std::min(1.0, double(maxSide) / double(std::max(frame->width, frame->height)));
    const int width = std::max(1, int(frame->width * scale));
    const int height = std::max(1, int(frame->height * scale));
    ffmpeg::ScalerPtr sws(
        sws_getContext(frame->width, frame->height, AVPixelFormat(frame->format), width, height,
                       AV_PIX_FMT_RGB32, SWS_AREA, nullptr, nullptr, nullptr));
    if (!sws)
        return {};
    return media::scaleFrameToImage(sws.get(), frame, width, height, QImage::Format_RGB32);
}

} // namespace

// The picture turned as the stream's display matrix says (phones record sideways).
QImage upright(QImage image, const AVStream *stream)
{
    size_t size = 0;
    const uint8_t *matrix = av_stream_get_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, &size);
    if (image.isNull() || !matrix || size < 9 * sizeof(int32_t))
        return image;
    const double degrees = av_display_rotation_get(reinterpret_cast<const int32_t *>(matrix));
    if (!std::isfinite(degrees))
        return image;
    const int quarter = int(std::lround(-degrees / 90.0)) & 3;
    if (quarter == 0)
        return image;
    return image.transformed(QTransform().rotate(90.0 * quarter));
}

QImage grabVideoFrame(const QString &path, int maxSide)
{
    ffmpeg::FormatPtr format;
    if (ffmpeg::openInput(format, encodePath(path).constData()) < 0)
        return {};
    if (avformat_find_stream_info(format.get(), nullptr) < 0)
        return {};
    const AVCodec *codec = nullptr;
    const int stream = av_find_best_stream(format.get(), AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (stream < 0 || !codec)
        return {};
    // Attached pictures (cover art streams) are a picture too.
    ffmpeg::CodecPtr decoder(avcodec_alloc_context3(codec));
    if (!decoder || avcodec_parameters_to_context(decoder.get(), format->streams[stream]->codecpar) < 0)
        return {};
    decoder->thread_count = 1;
    if (avcodec_open2(decoder.get(), codec, nullptr) < 0)
        return {};

    ffmpeg::PacketPtr packet(av_packet_alloc());
    ffmpeg::FramePtr frame(av_frame_alloc());
    // Give up after a bounded number of packets: a broken stream never yields a picture.
    for (int packets = 0; packets < 500 && av_read_frame(format.get(), packet.get()) >= 0; ++packets) {
        const bool ours = packet->stream_index == stream;
        if (ours && avcodec_send_packet(decoder.get(), packet.get()) >= 0
            && avcodec_receive_frame(decoder.get(), frame.get()) >= 0) {
            av_packet_unref(packet.get());
            return upright(toImage(frame.get(), maxSide), format->streams[stream]);
        }
        av_packet_unref(packet.get());
    }
    avcodec_send_packet(decoder.get(), nullptr);
    if (avcodec_receive_frame(decoder.get(), frame.get()) >= 0)
        return upright(toImage(frame.get(), maxSide), format->streams[stream]);
    qCDebug(lcMedia) << "no frame for a thumbnail:" << path;
    return {};
}

} // namespace tagmoor::library
