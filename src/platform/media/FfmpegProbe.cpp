/*
 * Turns the streams and totals that probeMedia() reports into tracks with four-character
 * sub-types, durations and rates. probeWithFfmpeg() drives it: trackOf() converts each stream that
 * is not an attached picture, filling gaps from the container's values, and asks
 * mediaSubTypeForCodec() for the sub-type. A last pass over the finished tracks works out a
 * missing video rate, which needs the rates of the others first. Durations come out in units of
 * 1/90000 second.
 */
#include "platform/media/FfmpegProbe.h"

#include "platform/media/ColorNames.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace tagmoor::media {

namespace {
// The lowest byte is the first character: 0x31637661 gives "avc1". One unprintable byte rejects
// the whole tag, so a tag of 0 yields an empty string and the caller falls back to the codec's
// name.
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

// Fallback for streams that report no frame size of their own. 0 means there is no fixed value
// here, and trackOf() then tries the FLAC block size.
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

// Converts the stream's ticks to 1/90000 second: 2500 ticks of 1/1000 become 225000. An unknown or
// negative duration, or a time base that is not positive, gives an invalid time, which makes
// trackOf() try the container's duration.
MediaTime streamTime(const ProbedStream &s)
{
    if (s.durationInTimeBase == ProbedStream::kUnknown || s.durationInTimeBase < 0 || s.timeBase.num <= 0
        || s.timeBase.den <= 0)
        return MediaTime::invalid();
    // Rescale to a millisecond-or-finer timescale that fits.
    const int64_t scaled = av_rescale_q(s.durationInTimeBase, AVRational{s.timeBase.num, s.timeBase.den},
                                        AVRational{1, 90000});
    return MediaTime{scaled, 90000};
}

MediaTrack trackOf(const ProbedSource &probe, const ProbedStream &s)
{
    MediaTrack t;
    // Transport streams number tracks by PID; elsewhere the stream order is the ID.
    const bool pids = probe.formatName.contains(QLatin1String("mpegts"));
    // An index of 0 becomes track 1. A transport stream whose id is 0 is numbered this way too.
    t.trackID = pids && s.id ? s.id : s.index + 1;
    t.mediaType = s.type;
    FormatDescription fd;
    fd.mediaSubType = mediaSubTypeForCodec(s.codecId, s.profile, s.codecTag);
    if (t.mediaType == MediaType::Video) {
        t.naturalSize = QSizeF(s.width, s.height);
        // The average rate wins and the base rate stands in when there is none; 30000/1001 becomes
        // about 29.97. With neither, the track's default rate is left as it is.
        const Rational fr = s.averageFrameRate.num > 0 ? s.averageFrameRate : s.baseFrameRate;
        if (fr.num > 0 && fr.den > 0)
            t.nominalFrameRate = float(av_q2d(AVRational{fr.num, fr.den}));
        fd.colorPrimaries = colorPrimariesName(s.colorPrimaries);
        fd.transferFunction = transferFunctionName(s.colorTransfer);
        fd.yCbCrMatrix = yCbCrMatrixName(s.colorSpace);
        if (s.bitsPerRawSample > 0)
            fd.bitsPerComponent = s.bitsPerRawSample;
        if (s.displayMatrix)
            t.preferredTransform = *s.displayMatrix;
    } else if (t.mediaType == MediaType::Audio) {
        fd.sampleRate = s.sampleRate;
        fd.channelsPerFrame = s.channels;
        // Sources in order of preference: the stream's own frame size, the codec's usual one, then
        // the FLAC maximum block size.
        fd.framesPerPacket = s.frameSize > 0 ? s.frameSize : defaultFramesPerPacket(AVCodecID(s.codecId));
        if (fd.framesPerPacket == 0)
            fd.framesPerPacket = s.flacMaxBlockSize;
        fd.bitsPerChannel = s.bitsPerRawSample > 0 ? s.bitsPerRawSample : s.bitsPerCodedSample;
        // Must come after the steps above: uncompressed audio has one frame per packet whatever
        // frame size the stream reported.
        if (fd.mediaSubType == QLatin1String("lpcm"))
            fd.framesPerPacket = 1;
    }
    t.formatDescriptions.append(fd);
    t.estimatedDataRate = float(s.bitRate);
    // A single-stream file's rate is the container's.
    if (t.estimatedDataRate <= 0 && probe.streams.size() == 1 && probe.bitRate > 0)
        t.estimatedDataRate = float(probe.bitRate);
    MediaTime d = streamTime(s);
    // A zero duration counts as unknown here. The container's microseconds are rescaled, so
    // 2000000 becomes 180000; if that is missing as well, an invalid time is not stored, but a
    // valid zero is.
    if ((!d.isValid() || d.value == 0) && probe.durationMicroseconds > 0)
        d = MediaTime{av_rescale(probe.durationMicroseconds, 90000, AV_TIME_BASE), 90000};
    if (d.isValid())
        t.timeRange.duration = d;
    t.languageCode = s.language;
    return t;
}
} // namespace

// Tries four sources in order: the fixed table, the PCM and DSD families by codec name, the
// container's own tag, and last the codec's name. The table comes first so that a known codec gets
// the same sub-type whatever tag its container used.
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
        // Profile 2 and any unknown profile end up here.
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
        // Also the answer when the profile is unknown, so plain AAC is assumed unless the probe
        // says otherwise.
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
    // The many PCM variants are matched by prefix instead of being listed. A-law and mu-law names
    // start with "pcm_" too, but the table has already returned for them.
    if (const AVCodecDescriptor *d = avcodec_descriptor_get(AVCodecID(codecId))) {
        if (d->type == AVMEDIA_TYPE_AUDIO && QByteArray(d->name).startsWith("pcm_"))
            return QStringLiteral("lpcm");
        if (d->type == AVMEDIA_TYPE_AUDIO && QByteArray(d->name).startsWith("dsd_"))
            return QStringLiteral("DSD ");
    }
    if (const QString tag = fourCCText(codecTag); !tag.isEmpty())
        return tag;
    const char *name = avcodec_get_name(AVCodecID(codecId));
    // Cut or padded with spaces to exactly four characters: "gif" becomes "gif ".
    return QString::fromLatin1(name).left(4).leftJustified(4, QLatin1Char(' '));
}

// On failure only ok and error are filled in; the other fields keep their defaults.
ProbeResult probeWithFfmpeg(const QString &path, const char *demuxer, StreamAnalysis analysis,
                            const ByteSource *opened)
{
    const ProbedSource probe = probeMedia(path, analysis, demuxer, opened);
    ProbeResult r;
    r.ok = probe.ok;
    r.error = probe.error;
    if (!probe.ok)
        return r;
    r.formatName = probe.formatName;
    if (probe.durationMicroseconds > 0)
        r.duration = MediaTime{av_rescale(probe.durationMicroseconds, 90000, AV_TIME_BASE), 90000};
    r.bitRate = probe.bitRate;
    // Skipped pictures still use up an index, so streams 0 and 2 around a picture become tracks 1
    // and 3 outside transport streams.
    for (const ProbedStream &s : probe.streams)
        if (!s.attachedPicture)
            r.tracks.append(trackOf(probe, s));
    // Containers without per-stream rates (Matroska): the video gets what the others leave of the total.
    if (r.bitRate > 0) {
        // With a total of 5000000 and an audio track of 128000, a video without a rate gets
        // 4872000. Tracks other than video that lack a rate add nothing to the sum, so their share
        // is counted as the video's.
        double known = 0;
        int unknownVideo = 0;
        for (const MediaTrack &t : r.tracks) {
            known += t.estimatedDataRate;
            unknownVideo += t.mediaType == MediaType::Video && t.estimatedDataRate <= 0;
        }
        // Two videos without rates could not be told apart, so neither gets one, and a remainder
        // that is not positive is not used.
        if (unknownVideo == 1 && r.bitRate > known)
            for (MediaTrack &t : r.tracks)
                if (t.mediaType == MediaType::Video && t.estimatedDataRate <= 0)
                    t.estimatedDataRate = float(double(r.bitRate) - known);
    }
    r.tags = probe.tags;
    return r;
}

} // namespace tagmoor::media
