#include "platform/export/SourceProbe.h"

#include "platform/NativeFile.h"
#include "platform/NativePath.h"
#include "platform/media/FfmpegHandles.h"

#include <QFile>
#include <QHash>
#include <QMutex>
#include <deque>
#include <optional>
#include <sys/stat.h>

namespace tagmoor::media {

namespace {

// The file a probe read: its path and what changes whenever its bytes may have.
struct FileIdentity {
    QString path;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};

    bool operator==(const FileIdentity &o) const
    {
        return path == o.path && device == o.device && inode == o.inode && size == o.size
            && modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec
            && changed.tv_sec == o.changed.tv_sec && changed.tv_nsec == o.changed.tv_nsec;
    }
};

size_t qHash(const FileIdentity &id, size_t seed = 0)
{
    return qHashMulti(seed, id.path, quint64(id.inode), qint64(id.size), qint64(id.modified.tv_nsec));
}

std::optional<FileIdentity> identityOf(const QString &path)
{
    struct stat st {};
    if (::stat(encodePath(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return FileIdentity{path, st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
}

// Probes of unchanged files: one save asks about its source several times (its
// format row, the plan, the output check), and each probe opens decoders.
class ProbeCache
{
public:
    static ProbeCache &instance()
    {
        static ProbeCache cache;
        return cache;
    }

    std::optional<ProbedSource> find(const FileIdentity &id)
    {
        QMutexLocker lock(&m_mutex);
        const auto it = m_probes.constFind(id);
        return it == m_probes.constEnd() ? std::nullopt : std::optional<ProbedSource>(*it);
    }

    void insert(const FileIdentity &id, const ProbedSource &probe)
    {
        QMutexLocker lock(&m_mutex);
        if (m_probes.contains(id))
            return;
        if (m_order.size() >= kCapacity) {
            m_probes.remove(m_order.front());
            m_order.pop_front();
        }
        m_probes.insert(id, probe);
        m_order.push_back(id);
    }

private:
    static constexpr size_t kCapacity = 4096;
    QMutex m_mutex;
    QHash<FileIdentity, ProbedSource> m_probes;
    std::deque<FileIdentity> m_order; // oldest first
};

ProbedSource readSource(const QString &path);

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

ProbedSource probeSource(const QString &path)
{
    const std::optional<FileIdentity> id = identityOf(path);
    if (!id)
        return readSource(path);
    if (std::optional<ProbedSource> known = ProbeCache::instance().find(*id))
        return *std::move(known);
    const ProbedSource probe = readSource(path);
    // A file that changed while it was read is not remembered under its old identity.
    if (identityOf(path) == id)
        ProbeCache::instance().insert(*id, probe);
    return probe;
}

namespace {

ProbedSource readSource(const QString &path)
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

} // namespace

} // namespace tagmoor::media
