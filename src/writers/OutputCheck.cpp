#include "writers/OutputCheck.h"

#include "model/FileTypes.h"
#include "platform/NativePath.h"
#include "platform/export/SourceProbe.h"

#include <taglib/flacfile.h>
#include <taglib/mpegfile.h>

#include <algorithm>
#include <cmath>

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

// An MP3 read as TagLib's MPEG frames without decoding: where they start and
// end and what its first frame says (a cut copy ends early even where a Xing
// header still gives the whole length).
struct MpegSound {
    bool ok = false;
    long span = 0;
    int sampleRate = 0;
    int channels = 0;
    int bitrate = 0;
};

MpegSound mpegSoundOf(const QString &path)
{
    const QByteArray name = encodePath(path);
    TagLib::MPEG::File file(name.constData(), true, TagLib::AudioProperties::Fast);
    MpegSound sound;
    if (!file.isValid() || !file.audioProperties())
        return sound;
    const long first = file.firstFrameOffset();
    const long last = file.lastFrameOffset();
    sound.ok = first >= 0 && last >= first;
    sound.span = last - first;
    sound.sampleRate = file.audioProperties()->sampleRate();
    sound.channels = file.audioProperties()->channels();
    sound.bitrate = file.audioProperties()->bitrate();
    return sound;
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
    // MP3 batches are saved fast: TagLib's frame scan instead of two probes.
    if (pathExtension(source).compare(QLatin1String("mp3"), Qt::CaseInsensitive) == 0) {
        const MpegSound before = mpegSoundOf(source);
        if (!before.ok)
            return std::nullopt;
        const MpegSound after = mpegSoundOf(output);
        if (!after.ok)
            return QStringLiteral("the written file cannot be read back as MP3");
        if (after.span != before.span)
            return QStringLiteral("the written file holds %1 bytes of MPEG frames where the source holds %2")
                .arg(after.span).arg(before.span);
        if (after.sampleRate != before.sampleRate || after.channels != before.channels || after.bitrate != before.bitrate)
            return QStringLiteral("the written file's sound (%1 Hz, %2 channels, %3 kb/s) is not the source's (%4 Hz, %5 channels, %6 kb/s)")
                .arg(after.sampleRate).arg(after.channels).arg(after.bitrate)
                .arg(before.sampleRate).arg(before.channels).arg(before.bitrate);
        return std::nullopt;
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
    if (pathExtension(source).compare(QLatin1String("flac"), Qt::CaseInsensitive) == 0) {
        const int want = flacFrameRate(source), got = flacFrameRate(output);
        if (want > 0 && got != want)
            return QStringLiteral("the written file's FLAC frames hold %1 kb/s where the source's hold %2 kb/s")
                .arg(got).arg(want);
    }
    return std::nullopt;
}

} // namespace tagmoor::writers
