#include "platform/media/MediaProbe.h"

#include "platform/NativePath.h"
#include "platform/media/ByteSourceAvio.h"
#include "platform/media/FfmpegHandles.h"
#include "platform/media/FfmpegLog.h"
#include "platform/media/MpegAudioStreamFacts.h"

#include <QHash>
#include <QMutex>
#include <deque>
#include <sys/stat.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/display.h>
}

namespace tagmoor::media {

namespace {

// One probe of a file: its path and what changes whenever its bytes may have,
// and how it was analysed.
struct ProbeKey {
    QString path;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};
    StreamAnalysis analysis = StreamAnalysis::Full;
    QByteArray demuxer;

    bool operator==(const ProbeKey &o) const
    {
        return path == o.path && device == o.device && inode == o.inode && size == o.size
            && modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec
            && changed.tv_sec == o.changed.tv_sec && changed.tv_nsec == o.changed.tv_nsec
            && analysis == o.analysis && demuxer == o.demuxer;
    }
};

size_t qHash(const ProbeKey &k, size_t seed = 0)
{
    return qHashMulti(seed, k.path, quint64(k.inode), qint64(k.size), qint64(k.modified.tv_nsec), int(k.analysis));
}

std::optional<ProbeKey> keyOf(const QString &path, StreamAnalysis analysis, const char *demuxer)
{
    struct stat st {};
    if (::stat(encodePath(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return ProbeKey{path, st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim, analysis, QByteArray(demuxer)};
}

// Probes of unchanged files: one save asks about its source several times (its
// format row, the plan, the output check), and each probe opens decoders. An
// import reads a file once (in a save too: its analysis is not the export's),
// so its probes are not kept: they would only cost memory per file.
class ProbeCache
{
public:
    static ProbeCache &instance()
    {
        static ProbeCache cache;
        return cache;
    }

    std::optional<ProbedSource> find(const ProbeKey &key)
    {
        QMutexLocker lock(&m_mutex);
        const auto it = m_probes.constFind(key);
        return it == m_probes.constEnd() ? std::nullopt : std::optional<ProbedSource>(*it);
    }

    void insert(const ProbeKey &key, const ProbedSource &probe)
    {
        QMutexLocker lock(&m_mutex);
        if (m_probes.contains(key))
            return;
        if (m_order.size() >= kCapacity) {
            m_probes.remove(m_order.front());
            m_order.pop_front();
        }
        m_probes.insert(key, probe);
        m_order.push_back(key);
    }

private:
    static constexpr size_t kCapacity = 4096;
    QMutex m_mutex;
    QHash<ProbeKey, ProbedSource> m_probes;
    std::deque<ProbeKey> m_order; // oldest first
};

QString ffError(int code)
{
    char buf[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, buf, sizeof buf);
    return QString::fromUtf8(buf);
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

ProbedStream streamOf(const AVStream *st, double containerDuration)
{
    const AVCodecParameters *par = st->codecpar;
    ProbedStream s;
    s.index = st->index;
    s.id = st->id;
    s.type = par->codec_type == AVMEDIA_TYPE_VIDEO   ? MediaType::Video
             : par->codec_type == AVMEDIA_TYPE_AUDIO ? MediaType::Audio
                                                     : MediaType::Other;
    s.codecId = par->codec_id;
    s.codecName = QString::fromLatin1(avcodec_get_name(par->codec_id));
    s.profile = par->profile;
    s.codecTag = par->codec_tag;
    s.attachedPicture = (st->disposition & AV_DISPOSITION_ATTACHED_PIC) != 0;
    s.durationInTimeBase = st->duration;
    s.timeBase = {st->time_base.num, st->time_base.den};
    s.duration = st->duration > 0 && st->time_base.den > 0 ? double(st->duration) * av_q2d(st->time_base)
                                                           : containerDuration;
    s.averageFrameRate = {st->avg_frame_rate.num, st->avg_frame_rate.den};
    s.baseFrameRate = {st->r_frame_rate.num, st->r_frame_rate.den};
    if (st->avg_frame_rate.num > 0 && st->avg_frame_rate.den > 0)
        s.frameRate = av_q2d(st->avg_frame_rate);
    s.width = par->width;
    s.height = par->height;
    s.colorPrimaries = par->color_primaries;
    s.colorTransfer = par->color_trc;
    s.colorSpace = par->color_space;
    s.bitsPerRawSample = par->bits_per_raw_sample;
    s.bitsPerCodedSample = par->bits_per_coded_sample;
    size_t size = 0;
    const uint8_t *side = av_stream_get_side_data(st, AV_PKT_DATA_DISPLAYMATRIX, &size);
    if (side && size >= 9 * sizeof(int32_t)) {
        const int32_t *m = reinterpret_cast<const int32_t *>(side);
        auto fx = [](int32_t v) { return double(v) / 65536.0; };
        s.displayMatrix = QTransform(fx(m[0]), fx(m[1]), fx(m[3]), fx(m[4]), fx(m[6]), fx(m[7]));
    }
    s.sampleRate = par->sample_rate;
    s.channels = par->ch_layout.nb_channels;
    s.frameSize = par->frame_size;
    if (par->codec_id == AV_CODEC_ID_FLAC && par->extradata_size >= 4)
        s.flacMaxBlockSize = (par->extradata[2] << 8) | par->extradata[3];
    s.bitRate = par->bit_rate;
    if (const AVDictionaryEntry *lang = av_dict_get(st->metadata, "language", nullptr, 0))
        s.language = QString::fromUtf8(lang->value);
    return s;
}

ProbedSource readMedia(const QString &path, StreamAnalysis analysis, const char *demuxer, const ByteSource *opened)
{
    ProbedSource r;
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
    const bool firstSecond = analysis != StreamAnalysis::LibraryDefaults;
    // The format probe's budget (a named format skips the probe; the stream
    // analysis reads the context's own fields, set below).
    AVDictionary *opts = nullptr;
    if (firstSecond && !known) {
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
    if (firstSecond) {
        ctx->probesize = 1000000;
        ctx->max_analyze_duration = AV_TIME_BASE;
    }
    const bool fromHeaders = analysis == StreamAnalysis::HeadersWhereTheySuffice && known
                             && fillMpegAudioStreamFacts(ctx);
    if (const int si = fromHeaders ? 0 : avformat_find_stream_info(ctx, nullptr); si < 0) {
        r.error = ffError(si);
        r.streamsUnread = true;
        return r;
    }
    r.ok = true;
    r.formatName = QString::fromLatin1(ctx->iformat->name);
    r.durationMicroseconds = ctx->duration;
    r.duration = ctx->duration > 0 ? double(ctx->duration) / AV_TIME_BASE : 0;
    r.bitRate = ctx->bit_rate;
    for (unsigned i = 0; i < ctx->nb_streams; ++i)
        r.streams.append(streamOf(ctx->streams[i], r.duration));
    const AVDictionaryEntry *e = nullptr;
    while ((e = av_dict_get(ctx->metadata, "", e, AV_DICT_IGNORE_SUFFIX)))
        r.tags.append({QString::fromUtf8(e->key), QString::fromUtf8(e->value)});
    return r;
}

} // namespace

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

ProbedSource probeMedia(const QString &path, StreamAnalysis analysis, const char *demuxer, const ByteSource *opened)
{
    const std::optional<ProbeKey> key = analysis == StreamAnalysis::LibraryDefaults
                                             ? keyOf(path, analysis, demuxer)
                                             : std::nullopt;
    if (!key)
        return readMedia(path, analysis, demuxer, opened);
    if (std::optional<ProbedSource> known = ProbeCache::instance().find(*key))
        return *std::move(known);
    const ProbedSource probe = readMedia(path, analysis, demuxer, opened);
    // A file that changed while it was read is not remembered under its old identity;
    // a failure is not remembered at all (it may pass: descriptors or memory run out).
    if (probe.ok && keyOf(path, analysis, demuxer) == key)
        ProbeCache::instance().insert(*key, probe);
    return probe;
}

} // namespace tagmoor::media
