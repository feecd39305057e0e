#include "platform/media/FfmpegProbe.h"

#include "platform/NativePath.h"
#include "platform/media/ByteSourceAvio.h"
#include "platform/media/ColorNames.h"
#include "platform/media/FfmpegHandles.h"
#include "platform/media/FfmpegLog.h"
#include "platform/media/MpegAudioStreamFacts.h"

#include <QFile>
#include <optional>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/display.h>
}

namespace tagmoor::media {

namespace {
QString ffError(int code)
{
    char buf[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, buf, sizeof buf);
    return QString::fromUtf8(buf);
}

QString fourCCText(quint32 tag)
{
    QString s;
    for (int i = 0; i < 4; ++i) {
        const char c = char((tag >> (8 * i)) & 0xFF);
        if (c < 0x20 || c > 0x7E)
            return {};
        s.append(QLatin1Char(c));
    }
    return s;
}

int defaultFramesPerPacket(AVCodecID id)
{
    switch (id) {
    case AV_CODEC_ID_MP3: return 1152;
    case AV_CODEC_ID_MP2: return 1152;
    case AV_CODEC_ID_MP1: return 384;
    case AV_CODEC_ID_AAC: return 1024;
    case AV_CODEC_ID_AC3:
    case AV_CODEC_ID_EAC3: return 1536;
    case AV_CODEC_ID_OPUS: return 960;
    default: return 0;
    }
}

MediaTime streamTime(int64_t value, AVRational base)
{
    if (value == AV_NOPTS_VALUE || value < 0 || base.num <= 0 || base.den <= 0)
        return MediaTime::invalid();
    // Rescale to a millisecond-or-finer timescale that fits.
    const int64_t scaled = av_rescale_q(value, base, AVRational{1, 90000});
    return MediaTime{scaled, 90000};
}

// libavformat's demuxer of that name; the names the content hints give are
// looked up once (the lookup walks the whole demuxer registry).
const AVInputFormat *inputFormat(const char *name)
{
    static const AVInputFormat *const mp3 = av_find_input_format("mp3");
    static const AVInputFormat *const flac = av_find_input_format("flac");
    static const AVInputFormat *const ogg = av_find_input_format("ogg");
    const QByteArrayView n(name);
    return n == "mp3" ? mp3 : n == "flac" ? flac : n == "ogg" ? ogg : av_find_input_format(name);
}

MediaTrack trackOf(const AVFormatContext *ctx, const AVStream *st)
{
    MediaTrack t;
    const AVCodecParameters *par = st->codecpar;
    // Transport streams number tracks by PID; elsewhere the stream order is the ID.
    const bool pids = QByteArray(ctx->iformat->name).contains("mpegts");
    t.trackID = pids && st->id ? st->id : st->index + 1;
    t.mediaType = par->codec_type == AVMEDIA_TYPE_VIDEO   ? MediaType::Video
                  : par->codec_type == AVMEDIA_TYPE_AUDIO ? MediaType::Audio
                                                          : MediaType::Other;
    FormatDescription fd;
    fd.mediaSubType = mediaSubTypeForCodec(par->codec_id, par->profile, par->codec_tag);
    if (t.mediaType == MediaType::Video) {
        t.naturalSize = QSizeF(par->width, par->height);
        const AVRational fr = st->avg_frame_rate.num > 0 ? st->avg_frame_rate : st->r_frame_rate;
        if (fr.num > 0 && fr.den > 0)
            t.nominalFrameRate = float(av_q2d(fr));
        fd.colorPrimaries = colorPrimariesName(par->color_primaries);
        fd.transferFunction = transferFunctionName(par->color_trc);
        fd.yCbCrMatrix = yCbCrMatrixName(par->color_space);
        if (par->bits_per_raw_sample > 0)
            fd.bitsPerComponent = par->bits_per_raw_sample;
        size_t size = 0;
        const uint8_t *side = av_stream_get_side_data(st, AV_PKT_DATA_DISPLAYMATRIX, &size);
        if (side && size >= 9 * sizeof(int32_t)) {
            const int32_t *m = reinterpret_cast<const int32_t *>(side);
            auto fx = [](int32_t v) { return double(v) / 65536.0; };
            t.preferredTransform = QTransform(fx(m[0]), fx(m[1]), fx(m[3]), fx(m[4]), fx(m[6]), fx(m[7]));
        }
    } else if (t.mediaType == MediaType::Audio) {
        fd.sampleRate = par->sample_rate;
        fd.channelsPerFrame = par->ch_layout.nb_channels;
        fd.framesPerPacket = par->frame_size > 0 ? par->frame_size : defaultFramesPerPacket(par->codec_id);
        // FLAC: the maximum block size of STREAMINFO.
        if (fd.framesPerPacket == 0 && par->codec_id == AV_CODEC_ID_FLAC && par->extradata_size >= 4)
            fd.framesPerPacket = (par->extradata[2] << 8) | par->extradata[3];
        fd.bitsPerChannel = par->bits_per_raw_sample > 0 ? par->bits_per_raw_sample : par->bits_per_coded_sample;
        if (fd.mediaSubType == QLatin1String("lpcm"))
            fd.framesPerPacket = 1;
    }
    t.formatDescriptions.append(fd);
    t.estimatedDataRate = float(par->bit_rate);
    // A single-stream file's rate is the container's.
    if (t.estimatedDataRate <= 0 && ctx->nb_streams == 1 && ctx->bit_rate > 0)
        t.estimatedDataRate = float(ctx->bit_rate);
    MediaTime d = streamTime(st->duration, st->time_base);
    if ((!d.isValid() || d.value == 0) && ctx->duration > 0)
        d = MediaTime{av_rescale(ctx->duration, 90000, AV_TIME_BASE), 90000};
    if (d.isValid())
        t.timeRange.duration = d;
    if (const AVDictionaryEntry *lang = av_dict_get(st->metadata, "language", nullptr, 0))
        t.languageCode = QString::fromUtf8(lang->value);
    return t;
}
} // namespace

QString mediaSubTypeForCodec(int codecId, int profile, quint32 codecTag)
{
    switch (AVCodecID(codecId)) {
    case AV_CODEC_ID_H264: return QStringLiteral("avc1");
    case AV_CODEC_ID_HEVC: return QStringLiteral("hvc1");
    case AV_CODEC_ID_MPEG4: return QStringLiteral("mp4v");
    case AV_CODEC_ID_MJPEG: return QStringLiteral("jpeg");
    case AV_CODEC_ID_PRORES:
        switch (profile) {
        case 0: return QStringLiteral("apco");
        case 1: return QStringLiteral("apcs");
        case 3: return QStringLiteral("apch");
        case 4: return QStringLiteral("ap4h");
        case 5: return QStringLiteral("ap4x");
        default: return QStringLiteral("apcn");
        }
    case AV_CODEC_ID_VP8: return QStringLiteral("vp08");
    case AV_CODEC_ID_VP9: return QStringLiteral("vp09");
    case AV_CODEC_ID_AV1: return QStringLiteral("av01");
    case AV_CODEC_ID_MPEG1VIDEO: return QStringLiteral("mp1v");
    case AV_CODEC_ID_MPEG2VIDEO: return QStringLiteral("mp2v");
    case AV_CODEC_ID_H263: return QStringLiteral("h263");
    case AV_CODEC_ID_DVVIDEO: return QStringLiteral("dvc ");
    case AV_CODEC_ID_THEORA: return QStringLiteral("theo");
    case AV_CODEC_ID_AAC:
        switch (profile) {
        case FF_PROFILE_AAC_HE: return QStringLiteral("aach");
        case FF_PROFILE_AAC_HE_V2: return QStringLiteral("aacp");
        case FF_PROFILE_AAC_LD: return QStringLiteral("aacl");
        case FF_PROFILE_AAC_ELD: return QStringLiteral("aace");
        default: return QStringLiteral("aac ");
        }
    case AV_CODEC_ID_MP3: return QStringLiteral(".mp3");
    case AV_CODEC_ID_MP2: return QStringLiteral(".mp2");
    case AV_CODEC_ID_MP1: return QStringLiteral(".mp1");
    case AV_CODEC_ID_AC3: return QStringLiteral("ac-3");
    case AV_CODEC_ID_EAC3: return QStringLiteral("ec-3");
    case AV_CODEC_ID_ALAC: return QStringLiteral("alac");
    case AV_CODEC_ID_FLAC: return QStringLiteral("flac");
    case AV_CODEC_ID_OPUS: return QStringLiteral("opus");
    case AV_CODEC_ID_VORBIS: return QStringLiteral("vorb");
    case AV_CODEC_ID_PCM_ALAW: return QStringLiteral("alaw");
    case AV_CODEC_ID_PCM_MULAW: return QStringLiteral("ulaw");
    case AV_CODEC_ID_AMR_NB: return QStringLiteral("samr");
    case AV_CODEC_ID_AMR_WB: return QStringLiteral("sawb");
    case AV_CODEC_ID_WMAV1: return QStringLiteral("WMA1");
    case AV_CODEC_ID_WMAV2: return QStringLiteral("WMA2");
    case AV_CODEC_ID_WMAPRO: return QStringLiteral("WMAP");
    case AV_CODEC_ID_WMALOSSLESS: return QStringLiteral("WMAL");
    case AV_CODEC_ID_APE: return QStringLiteral("APE ");
    case AV_CODEC_ID_WAVPACK: return QStringLiteral("wvpk");
    case AV_CODEC_ID_TTA: return QStringLiteral("TTA1");
    case AV_CODEC_ID_DTS: return QStringLiteral("dtsc");
    case AV_CODEC_ID_TRUEHD: return QStringLiteral("mlpa");
    default:
        break;
    }
    if (const AVCodecDescriptor *d = avcodec_descriptor_get(AVCodecID(codecId))) {
        if (d->type == AVMEDIA_TYPE_AUDIO && QByteArray(d->name).startsWith("pcm_"))
            return QStringLiteral("lpcm");
        if (d->type == AVMEDIA_TYPE_AUDIO && QByteArray(d->name).startsWith("dsd_"))
            return QStringLiteral("DSD ");
    }
    if (const QString tag = fourCCText(codecTag); !tag.isEmpty())
        return tag;
    const char *name = avcodec_get_name(AVCodecID(codecId));
    return QString::fromLatin1(name).left(4).leftJustified(4, QLatin1Char(' '));
}

ProbeResult probeWithFfmpeg(const QString &path, const char *demuxer, StreamAnalysis analysis,
                            const ByteSource *opened)
{
    ProbeResult r;
    routeFfmpegLog();
    // A file the caller holds open and whose demuxer its bytes name is read
    // through the open file (one open a file, not two).
    std::optional<ByteSourceAvio> io;
    if (opened && demuxer)
        io.emplace(*opened);
    ffmpeg::FormatPtr format;
    // Through the file protocol only: a name such as "concat:…" or "http:…" picks nothing else.
    const QByteArray native = "file:" + encodePath(path);
    const AVInputFormat *known = demuxer ? inputFormat(demuxer) : nullptr;
    // The format probe's budget (a named format skips the probe; the stream
    // analysis reads the context's own fields, set below).
    AVDictionary *opts = nullptr;
    if (!known) {
        av_dict_set(&opts, "probesize", "1000000", 0);
        av_dict_set(&opts, "analyzeduration", "1000000", 0);
    }
    const int rc = ffmpeg::openInput(format, native.constData(), &opts, known, io ? io->context() : nullptr);
    av_dict_free(&opts);
    if (rc < 0) {
        r.error = ffError(rc);
        return r;
    }
    AVFormatContext *ctx = format.get();
    ctx->probesize = 1000000;
    ctx->max_analyze_duration = AV_TIME_BASE;
    const bool fromHeaders = analysis == StreamAnalysis::HeadersWhereTheySuffice && known
                             && fillMpegAudioStreamFacts(ctx);
    if (const int si = fromHeaders ? 0 : avformat_find_stream_info(ctx, nullptr); si < 0) {
        r.error = ffError(si);
        return r;
    }
    r.ok = true;
    r.formatName = QString::fromLatin1(ctx->iformat->name);
    if (ctx->duration > 0)
        r.duration = MediaTime{av_rescale(ctx->duration, 90000, AV_TIME_BASE), 90000};
    r.bitRate = ctx->bit_rate;
    for (unsigned i = 0; i < ctx->nb_streams; ++i) {
        const AVStream *st = ctx->streams[i];
        if (st->disposition & AV_DISPOSITION_ATTACHED_PIC)
            continue;
        r.tracks.append(trackOf(ctx, st));
    }
    // Containers without per-stream rates (Matroska): the video gets what the others leave of the total.
    if (r.bitRate > 0) {
        double known = 0;
        int unknownVideo = 0;
        for (const MediaTrack &t : r.tracks) {
            known += t.estimatedDataRate;
            unknownVideo += t.mediaType == MediaType::Video && t.estimatedDataRate <= 0;
        }
        if (unknownVideo == 1 && r.bitRate > known)
            for (MediaTrack &t : r.tracks)
                if (t.mediaType == MediaType::Video && t.estimatedDataRate <= 0)
                    t.estimatedDataRate = float(double(r.bitRate) - known);
    }
    const AVDictionaryEntry *e = nullptr;
    while ((e = av_dict_get(ctx->metadata, "", e, AV_DICT_IGNORE_SUFFIX)))
        r.tags.append({QString::fromUtf8(e->key), QString::fromUtf8(e->value)});
    return r;
}

} // namespace tagmoor::media
