/*
 * Lists the presentation times of one track by reading its packets without decoding them. The
 * probe turns type and ordinal into a stream index, which is then used in a separately opened
 * libavformat context, so both must number the file's streams alike. Times are relative to the
 * stream's start and follow packet order, so with reordered frames they need not increase.
 */
#include "platform/export/SampleTimes.h"

#include "platform/NativePath.h"
#include "platform/export/SourceProbe.h"

#include "platform/media/FfmpegHandles.h"

#include <QFile>

namespace tagmoor::media {

std::optional<QList<MediaTime>> samplePresentationTimes(const QString &path, MediaType type, int ordinal, QString *error)
{
    // error is optional, so it is tested before being written.
    auto fail = [error](const QString &text) -> std::optional<QList<MediaTime>> {
        if (error)
            *error = text;
        return std::nullopt;
    };
    const ProbedSource probe = probeSource(path);
    if (!probe.ok)
        return fail(probe.error);
    const ProbedStream *stream = probe.find(type, 0, ordinal);
    if (!stream)
        return fail(QStringLiteral("The file has no such track."));
    ffmpeg::FormatPtr format;
    // The "file:" prefix keeps FFmpeg from taking a path that contains a colon for a protocol.
    const QByteArray url = "file:" + encodePath(path);
    if (ffmpeg::openInput(format, url.constData()) < 0)
        return fail(QStringLiteral("The file could not be read as media."));
    AVFormatContext *ctx = format.get();
    // Some containers (FLV) announce their streams only once packets are read;
    // the packets read for that are handed out again below.
    if (unsigned(stream->index) >= ctx->nb_streams)
        avformat_find_stream_info(ctx, nullptr);
    // Tested again because the stream may still be absent after the scan.
    if (stream->index < 0 || unsigned(stream->index) >= ctx->nb_streams)
        return fail(QStringLiteral("The file has no such track."));
    const AVStream *st = ctx->streams[stream->index];
    const AVRational tb = st->time_base;
    // With a start of 1024, a packet at 2048 is reported as 1024. An unknown start counts as 0.
    const int64_t start = st->start_time != AV_NOPTS_VALUE ? st->start_time : 0;
    QList<MediaTime> times;
    ffmpeg::PacketPtr packet(av_packet_alloc());
    AVPacket *pkt = packet.get();
    while (pkt && av_read_frame(ctx, pkt) >= 0) {
        if (pkt->stream_index == stream->index) {
            // Falls back to the decoding time when a packet has no presentation time; a packet
            // with neither is skipped.
            const int64_t pts = pkt->pts != AV_NOPTS_VALUE ? pkt->pts : pkt->dts;
            if (pts != AV_NOPTS_VALUE) {
                // A time base of 1/n keeps exact ticks with timescale n. Others go through
                // seconds: 30 ticks of 1001/30000 are 1.001 s, expressed in millionths.
                if (tb.num == 1 && tb.den <= INT32_MAX)
                    times.append({pts - start, int32_t(tb.den)});
                else
                    times.append(MediaTime::fromSeconds(double(pts - start) * av_q2d(tb), 1000000));
            }
        }
        // Each packet read holds a reference to its data, which has to be released for skipped
        // streams too.
        av_packet_unref(pkt);
    }
    return times;
}

} // namespace tagmoor::media
