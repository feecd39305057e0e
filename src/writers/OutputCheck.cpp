#include "writers/OutputCheck.h"

#include "model/FileTypes.h"
#include "platform/NativePath.h"
#include "platform/export/FlacLayout.h"
#include "platform/export/Id3AudioSpan.h"
#include "platform/export/SourceProbe.h"

#include <QByteArray>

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
    // Streams without a known rate are passed over. At 25 frames per second the result is 0.04 s;
    // at 120 the 0.0083 s is raised to 0.01.
    for (const media::ProbedStream &s : source.streamsOf(media::MediaType::Video))
        if (s.frameRate > 0)
            return std::max(0.01, 1.0 / s.frameRate);
    // At 44100 Hz this gives 2048 / 44100, about 0.046 s.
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

// An open regular file, read with pread.
struct ReadFile {
    int fd = -1;
    quint64 size = 0;
    ReadFile() = default;
    ReadFile(const ReadFile &) = delete;
    ReadFile &operator=(const ReadFile &) = delete;
    ~ReadFile()
    {
        if (fd >= 0)
            ::close(fd);
    }
    bool open(const QString &path)
    {
        fd = ::open(encodePath(path).constData(), O_RDONLY | O_CLOEXEC);
        struct stat st {};
        if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
            return false;
        size = quint64(st.st_size);
        return true;
    }
    // count bytes from offset; empty when they cannot be read.
    QByteArray at(quint64 offset, quint64 count) const
    {
        QByteArray bytes(qsizetype(count), Qt::Uninitialized);
        const ssize_t got = ::pread(fd, bytes.data(), size_t(count), off_t(offset));
        return got == ssize_t(count) ? bytes : QByteArray();
    }
};

// An MP3 copy is its new tag and the source's audio bytes unchanged. The
// audio between the tags (as id3AudioSpan finds it) has the source's length,
// and its first and last bytes are the source's: a cut, padded or other file
// differs there, without TagLib's frame scan of both files.
constexpr quint64 kAudioWindow = 4096;

struct AudioBytes {
    ReadFile file;
    media::Id3AudioSpan span;
    QByteArray at(quint64 offset, quint64 count) const { return file.at(span.start + offset, count); }
};

bool openAudio(const QString &path, AudioBytes *audio)
{
    if (!audio->file.open(path))
        return false;
    audio->span = media::id3AudioSpan(audio->file.fd, audio->file.size);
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

// A FLAC copy keeps the source's STREAMINFO and its audio frames byte for
// byte (all after the last metadata block, an ID3v1 tag aside), found from
// the block headers of both files: no probe, no decoding.
constexpr quint64 kCompareStep = 1 << 20;

std::optional<QString> flacMismatch(const ReadFile &before, const media::FlacLayout &was, const QString &output)
{
    using Status = media::FlacLayout::Status;
    if (was.status == Status::Broken)
        return QStringLiteral("the source's FLAC metadata cannot be read: %1").arg(was.error);
    ReadFile after;
    if (!after.open(output))
        return QStringLiteral("the written file cannot be read back as FLAC");
    const media::FlacLayout now = media::readFlacLayout(after.fd, after.size);
    if (now.status != Status::Read)
        return QStringLiteral("the written file's FLAC metadata cannot be read: %1")
            .arg(now.status == Status::NotFlac ? QStringLiteral("it has no fLaC mark") : now.error);
    const QByteArray info = before.at(was.blocks.front().offset, media::kStreamInfoLength);
    if (info.isEmpty() || after.at(now.blocks.front().offset, media::kStreamInfoLength) != info)
        return QStringLiteral("the written file's STREAMINFO is not the source's");
    const quint64 length = was.audioEnd - was.audioStart;
    if (now.audioEnd - now.audioStart != length)
        return QStringLiteral("the written file holds %1 bytes of FLAC frames where the source holds %2")
            .arg(now.audioEnd - now.audioStart).arg(length);
    for (quint64 done = 0; done < length;) {
        const quint64 step = std::min(kCompareStep, length - done);
        const QByteArray want = before.at(was.audioStart + done, step);
        if (want.isEmpty() || after.at(now.audioStart + done, step) != want)
            return QStringLiteral("the written file's FLAC frames are not the source's");
        done += step;
    }
    return std::nullopt;
}

bool hasExtension(const QString &path, const char *extension)
{
    return pathExtension(path).compare(QLatin1String(extension), Qt::CaseInsensitive) == 0;
}

} // namespace

std::optional<QString> retaggedMismatch(const QString &source, const QString &output)
{
    // MP3 and FLAC batches are saved fast: their audio bytes instead of two probes.
    if (hasExtension(source, "mp3"))
        return mp3Mismatch(source, output);
    if (hasExtension(source, "flac")) {
        ReadFile before;
        if (before.open(source)) {
            const media::FlacLayout layout = media::readFlacLayout(before.fd, before.size);
            if (layout.status != media::FlacLayout::Status::NotFlac)
                return flacMismatch(before, layout, output);
        }
    }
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
    return std::nullopt;
}

} // namespace tagmoor::writers
