#include "platform/export/ImageGenerator.h"

#include "platform/NativePath.h"
#include "platform/media/FfmpegHandles.h"
#include "platform/media/FrameImage.h"

#include <QFile>
#include <QTransform>
#include <cmath>

extern "C" {
#include <libavutil/display.h>
#include <libavutil/imgutils.h>
}

namespace tagmoor::media {

struct ImageGenerator::Decoder {
    ffmpeg::FormatPtr format;
    ffmpeg::CodecPtr codec;
    int stream = -1;
    double rotation = 0; // clockwise degrees for display
    QString error;

    bool open(const QString &path)
    {
        const QByteArray url = "file:" + encodePath(path);
        if (ffmpeg::openInput(format, url.constData()) < 0 || avformat_find_stream_info(format.get(), nullptr) < 0) {
            error = QStringLiteral("The file could not be read as media.");
            return false;
        }
        const AVCodec *dec = nullptr;
        stream = av_find_best_stream(format.get(), AVMEDIA_TYPE_VIDEO, -1, -1, &dec, 0);
        if (stream < 0 || !dec) {
            error = QStringLiteral("The file has no decodable video track.");
            return false;
        }
        AVStream *st = format->streams[stream];
        codec.reset(avcodec_alloc_context3(dec));
        if (!codec || avcodec_parameters_to_context(codec.get(), st->codecpar) < 0) {
            error = QStringLiteral("The video decoder could not be opened.");
            return false;
        }
        codec->thread_count = 0;
        if (avcodec_open2(codec.get(), dec, nullptr) < 0) {
            error = QStringLiteral("The video decoder could not be opened.");
            return false;
        }
        if (const uint8_t *m = av_stream_get_side_data(st, AV_PKT_DATA_DISPLAYMATRIX, nullptr)) {
            const double ccw = av_display_rotation_get(reinterpret_cast<const int32_t *>(m));
            if (std::isfinite(ccw))
                rotation = -ccw;
        }
        return true;
    }

    static QImage toImage(const AVFrame *f)
    {
        ffmpeg::ScalerPtr sws(sws_getContext(f->width, f->height, AVPixelFormat(f->format), f->width, f->height,
                                             AV_PIX_FMT_RGB24, SWS_BICUBIC | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT,
                                             nullptr, nullptr, nullptr));
        if (!sws)
            return {};
        QImage image = scaleFrameToImage(sws.get(), f, f->width, f->height, QImage::Format_RGB888);
        return image;
    }
};

ImageGenerator::ImageGenerator(const QString &path) : m_path(path) {}
ImageGenerator::~ImageGenerator() = default;

std::optional<QImage> ImageGenerator::copyImageAtTime(MediaTime time, MediaTime *actualTime, QString *error)
{
    auto fail = [error](const QString &text) -> std::optional<QImage> {
        if (error)
            *error = text;
        return std::nullopt;
    };
    if (!time.isValid() || time.value < 0)
        return fail(QStringLiteral("The requested time is invalid."));
    if (!m_decoder) {
        m_decoder = std::make_unique<Decoder>();
        if (!m_decoder->open(m_path)) {
            const QString why = m_decoder->error;
            m_decoder.reset();
            return fail(why);
        }
    }
    Decoder &d = *m_decoder;
    AVStream *st = d.format->streams[d.stream];
    const double t = time.seconds();
    const double duration = d.format->duration > 0 ? double(d.format->duration) / AV_TIME_BASE : 0;
    if (duration > 0 && t >= duration)
        return fail(QStringLiteral("The requested time lies past the end of the video."));
    const double tb = av_q2d(st->time_base);
    const int64_t start = st->start_time != AV_NOPTS_VALUE ? st->start_time : 0;
    const int64_t target = start + int64_t(std::floor(t / tb + 1e-6));
    const bool anyKeyFrame = !m_before.isValid() && !m_after.isValid();
    const double earliest = m_before.isValid() ? t - m_before.seconds() : -INFINITY;

    avcodec_flush_buffers(d.codec.get());
    if (av_seek_frame(d.format.get(), d.stream, target, AVSEEK_FLAG_BACKWARD) < 0)
        av_seek_frame(d.format.get(), d.stream, start, AVSEEK_FLAG_BACKWARD);
    ffmpeg::PacketPtr packet(av_packet_alloc());
    ffmpeg::FramePtr decoded(av_frame_alloc()), last(av_frame_alloc());
    if (!packet || !decoded || !last)
        return fail(QStringLiteral("No frame could be decoded at the requested time."));
    AVPacket *pkt = packet.get();
    AVFrame *frame = decoded.get(), *shown = last.get();
    bool haveShown = false, done = false, draining = false;
    while (!done) {
        if (!draining) {
            const int rc = av_read_frame(d.format.get(), pkt);
            if (rc < 0) {
                draining = true;
                avcodec_send_packet(d.codec.get(), nullptr);
            } else {
                if (pkt->stream_index == d.stream)
                    avcodec_send_packet(d.codec.get(), pkt);
                av_packet_unref(pkt);
            }
        }
        while (!done) {
            const int rc = avcodec_receive_frame(d.codec.get(), frame);
            if (rc == AVERROR(EAGAIN))
                break;
            if (rc < 0) {
                done = true; // end of stream: the last frame stays shown
                break;
            }
            const int64_t pts = frame->best_effort_timestamp != AV_NOPTS_VALUE ? frame->best_effort_timestamp : frame->pts;
            const double secs = double(pts - start) * tb;
            if (haveShown && pts > target) {
                done = true;
                break;
            }
            av_frame_unref(shown);
            av_frame_move_ref(shown, frame);
            haveShown = true;
            // The first frame within the tolerance will do; otherwise the last one at or before t.
            done = anyKeyFrame || pts > target || secs >= earliest;
        }
    }
    std::optional<QImage> result;
    if (haveShown) {
        QImage image = Decoder::toImage(shown);
        if (m_applyTransform && std::abs(d.rotation) > 0.01)
            image = image.transformed(QTransform().rotate(d.rotation));
        if (actualTime) {
            const int64_t pts = shown->best_effort_timestamp != AV_NOPTS_VALUE ? shown->best_effort_timestamp : shown->pts;
            *actualTime = MediaTime{pts - start, st->time_base.num == 1 ? st->time_base.den : 1000000};
            if (st->time_base.num != 1)
                actualTime->value = int64_t(std::llround(double(pts - start) * tb * 1e6));
        }
        result = image;
    } else {
        fail(QStringLiteral("No frame could be decoded at the requested time."));
    }
    return result;
}

} // namespace tagmoor::media
