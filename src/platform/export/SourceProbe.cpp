#include "platform/export/SourceProbe.h"

#include "platform/NativeFile.h"
#include "platform/NativePath.h"
#include "platform/media/FfmpegHandles.h"

#include <QFile>

namespace tagmoor::media {

const ProbedStream *ProbedSource::find(MediaType type, int trackID, int ordinal) const
{
    for (const ProbedStream &s : streams)
        if (s.type == type && !s.attachedPicture && trackID > 0 && s.id == trackID)
            return &s;
    int n = 0;
    for (const ProbedStream &s : streams)
        if (s.type == type && !s.attachedPicture && n++ == ordinal)
            return &s;
    return nullptr;
}

QList<ProbedStream> ProbedSource::streamsOf(MediaType type) const
{
    QList<ProbedStream> out;
    for (const ProbedStream &s : streams)
        if (s.type == type && !s.attachedPicture)
            out.append(s);
    return out;
}

ProbedSource probeSource(const QString &path)
{
    ProbedSource result;
    if (!pathStatus(path).exists) {
        result.error = QStringLiteral("The file does not exist.");
        return result;
    }
    ffmpeg::FormatPtr format;
    const QByteArray url = "file:" + encodePath(path);
    int rc = ffmpeg::openInput(format, url.constData());
    if (rc < 0) {
        char text[AV_ERROR_MAX_STRING_SIZE] = {};
        av_strerror(rc, text, sizeof text);
        result.error = QStringLiteral("The file could not be read as media (%1).").arg(QString::fromLocal8Bit(text));
        return result;
    }
    const AVFormatContext *ctx = format.get();
    rc = avformat_find_stream_info(format.get(), nullptr);
    if (rc < 0) {
        result.error = QStringLiteral("The file's streams could not be read.");
        return result;
    }
    result.formatName = QString::fromLatin1(ctx->iformat->name);
    result.duration = ctx->duration > 0 ? double(ctx->duration) / AV_TIME_BASE : 0;
    for (unsigned i = 0; i < ctx->nb_streams; ++i) {
        const AVStream *st = ctx->streams[i];
        const AVCodecParameters *par = st->codecpar;
        ProbedStream s;
        s.index = int(i);
        s.id = st->id;
        s.type = par->codec_type == AVMEDIA_TYPE_VIDEO ? MediaType::Video
               : par->codec_type == AVMEDIA_TYPE_AUDIO ? MediaType::Audio
                                                       : MediaType::Other;
        s.codecName = QString::fromLatin1(avcodec_get_name(par->codec_id));
        s.attachedPicture = (st->disposition & AV_DISPOSITION_ATTACHED_PIC) != 0;
        if (st->duration > 0 && st->time_base.den > 0)
            s.duration = double(st->duration) * av_q2d(st->time_base);
        else
            s.duration = result.duration;
        if (st->avg_frame_rate.num > 0 && st->avg_frame_rate.den > 0)
            s.frameRate = av_q2d(st->avg_frame_rate);
        s.width = par->width;
        s.height = par->height;
        s.sampleRate = par->sample_rate;
        s.channels = par->ch_layout.nb_channels;
        s.frameSize = par->frame_size;
        result.streams.append(s);
    }
    if (result.streamsOf(MediaType::Video).isEmpty() && result.streamsOf(MediaType::Audio).isEmpty()) {
        result.error = QStringLiteral("The file holds no audio or video stream.");
        return result;
    }
    result.ok = true;
    return result;
}

} // namespace tagmoor::media
