/*
 * Probes the source and the written file and returns the first difference as text: an unreadable
 * output, then the stream counts, then the duration. The allowed difference in duration comes from
 * the source's own frame rate or sample rate. nullopt also covers a source that cannot be probed,
 * so it does not prove that a comparison took place.
 */
#include "writers/OutputCheck.h"

#include "platform/export/SourceProbe.h"

#include <algorithm>
#include <cmath>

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

} // namespace

std::optional<QString> outputMismatch(const QString &source, const QString &output)
{
    const media::ProbedSource before = media::probeSource(source);
    if (!before.ok)
        return std::nullopt;
    const media::ProbedSource after = media::probeSource(output);
    if (!after.ok)
        return QStringLiteral("the written file cannot be read back (%1)").arg(after.error);
    // Only the counts are compared, video first; codecs and stream order play no part.
    for (const auto type : {media::MediaType::Video, media::MediaType::Audio}) {
        const qsizetype want = before.streamsOf(type).size();
        const qsizetype got = after.streamsOf(type).size();
        if (want != got)
            return QStringLiteral("the written file has %1 %2 stream(s) where the source has %3")
                .arg(got)
                .arg(type == media::MediaType::Video ? QStringLiteral("video") : QStringLiteral("audio"))
                .arg(want);
    }
    // A source duration of 0 or less is no basis for comparison and skips the test. With 25 frames
    // per second and 10.00 s, an output of 10.03 s passes and one of 10.06 s does not.
    if (before.duration > 0 && std::abs(after.duration - before.duration) > oneFrame(before))
        return QStringLiteral("the written file lasts %1 s where the source lasts %2 s")
            .arg(after.duration, 0, 'f', 3)
            .arg(before.duration, 0, 'f', 3);
    return std::nullopt;
}

} // namespace tagmoor::writers
