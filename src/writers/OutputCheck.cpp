#include "writers/OutputCheck.h"

#include "model/FileTypes.h"
#include "platform/NativePath.h"
#include "platform/export/Id3AudioSpan.h"
#include "platform/export/SourceProbe.h"

#include <QByteArray>

#include <taglib/flacfile.h>

#include <algorithm>
#include <cmath>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tagmoor::writers {

namespace {

// One frame of the source's first video stream, else of its sound (an AAC or
// MP3 packet is at most 2048 samples); never less than a hundredth of a second.
double oneFrame(const media::ProbedSource &source)
{
    for (const media::ProbedStream &s : source.streamsOf(media::MediaType::Video))
        if (s.frameRate > 0)
            return std::max(0.01, 1.0 / s.frameRate);
    for (const media::ProbedStream &s : source.streamsOf(media::MediaType::Audio))
        if (s.sampleRate > 0)
            return std::max(0.01, 2048.0 / s.sampleRate);
    return 0.05;
}

std::optional<QString> mismatchOf(const media::ProbedSource &before, const media::ProbedSource &after)
{
    if (!after.ok)
        return QStringLiteral("the written file cannot be read back (%1)").arg(after.error);
    for (const auto type : {media::MediaType::Video, media::MediaType::Audio}) {
        const qsizetype want = before.streamsOf(type).size();
        const qsizetype got = after.streamsOf(type).size();
        if (want != got)
            return QStringLiteral("the written file has %1 %2 stream(s) where the source has %3")
                .arg(got)
                .arg(type == media::MediaType::Video ? QStringLiteral("video") : QStringLiteral("audio"))
                .arg(want);
    }
    if (before.duration > 0 && std::abs(after.duration - before.duration) > oneFrame(before))
        return QStringLiteral("the written file lasts %1 s where the source lasts %2 s")
            .arg(after.duration, 0, 'f', 3)
            .arg(before.duration, 0, 'f', 3);
    return std::nullopt;
}

} // namespace

std::optional<QString> outputMismatch(const QString &source, const QString &output)
{
    const media::ProbedSource before = media::probeSource(source);
    if (!before.ok)
        return std::nullopt;
    return mismatchOf(before, media::probeSource(output));
}

namespace {

// An MP3 copy is its new tag and the source's audio bytes unchanged. The
// audio between the tags (as id3AudioSpan finds it) has the source's length,
// and its first and last bytes are the source's: a cut, padded or other file
// differs there, without TagLib's frame scan of both files.
constexpr quint64 kAudioWindow = 4096;

struct AudioBytes {
    int fd = -1;
    media::Id3AudioSpan span;
    ~AudioBytes()
    {
        if (fd >= 0)
            ::close(fd);
    }
    // count bytes of the audio from offset; empty when they cannot be read.
    QByteArray at(quint64 offset, quint64 count) const
    {
        QByteArray bytes(qsizetype(count), Qt::Uninitialized);
        const ssize_t got = ::pread(fd, bytes.data(), size_t(count), off_t(span.start + offset));
        return got == ssize_t(count) ? bytes : QByteArray();
    }
};

bool openAudio(const QString &path, AudioBytes *audio)
{
    audio->fd = ::open(encodePath(path).constData(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (audio->fd < 0 || ::fstat(audio->fd, &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    audio->span = media::id3AudioSpan(audio->fd, quint64(st.st_size));
    return true;
}

std::optional<QString> mp3Mismatch(const QString &source, const QString &output)
{
    AudioBytes before, after;
    if (!openAudio(source, &before) || before.span.length == 0)
        return std::nullopt;
    if (!openAudio(output, &after))
        return QStringLiteral("the written file cannot be read back as MP3");
    if (after.span.length != before.span.length)
        return QStringLiteral("the written file holds %1 bytes of MPEG frames where the source holds %2")
            .arg(after.span.length).arg(before.span.length);
    const quint64 window = std::min<quint64>(before.span.length, kAudioWindow);
    for (const quint64 offset : {quint64(0), before.span.length - window}) {
        const QByteArray want = before.at(offset, window);
        if (want.isEmpty() || after.at(offset, window) != want)
            return QStringLiteral("the written file's MPEG frames are not the source's");
    }
    return std::nullopt;
}

// A FLAC file's rate over its frames (TagLib's bitrate: the bytes after the
// metadata over the STREAMINFO length, which a cut copy still carries whole); -1 when unreadable.
int flacFrameRate(const QString &path)
{
    const QByteArray name = encodePath(path);
    TagLib::FLAC::File file(name.constData(), true, TagLib::AudioProperties::Fast);
    return file.isValid() && file.audioProperties() ? file.audioProperties()->bitrate() : -1;
}

} // namespace

std::optional<QString> retaggedMismatch(const QString &source, const QString &output)
{
    // MP3 batches are saved fast: the audio bytes instead of two probes.
    if (pathExtension(source).compare(QLatin1String("mp3"), Qt::CaseInsensitive) == 0)
        return mp3Mismatch(source, output);
    const media::ProbedSource before = media::probeSource(source);
    if (!before.ok)
        return std::nullopt;
    const media::ProbedSource after = media::probeSource(output);
    if (auto mismatch = mismatchOf(before, after))
        return mismatch;
    const QList<media::ProbedStream> want = before.streamsOf(media::MediaType::Audio);
    const QList<media::ProbedStream> got = after.streamsOf(media::MediaType::Audio);
    for (qsizetype i = 0; i < want.size(); ++i)
        if (got[i].codecName != want[i].codecName || got[i].sampleRate != want[i].sampleRate
            || got[i].channels != want[i].channels)
            return QStringLiteral("the written file's sound (%1, %2 Hz, %3 channels) is not the source's (%4, %5 Hz, %6 channels)")
                .arg(got[i].codecName).arg(got[i].sampleRate).arg(got[i].channels)
                .arg(want[i].codecName).arg(want[i].sampleRate).arg(want[i].channels);
    if (pathExtension(source).compare(QLatin1String("flac"), Qt::CaseInsensitive) == 0) {
        const int want = flacFrameRate(source), got = flacFrameRate(output);
        if (want > 0 && got != want)
            return QStringLiteral("the written file's FLAC frames hold %1 kb/s where the source's hold %2 kb/s")
                .arg(got).arg(want);
    }
    return std::nullopt;
}

} // namespace tagmoor::writers
