/*
 * Turns an export request into a plan without writing anything: which source pieces feed an output
 * track, whether a stream is copied or encoded, and whether the fast route applies. planExport()
 * hands the request to planComposition() or planFile(), which probe the sources, cut the pieces to
 * the time range and fill the track list. It then goes over the finished tracks, settles copy or
 * encode and rejects codecs the output type cannot hold. Failures travel back as a text in *error
 * together with false or nullopt, so the error pointer must be valid.
 */
#include "platform/export/ExportPlan.h"

#include "platform/export/IsoRewriter.h"
#include "platform/export/OutputFormat.h"
#include "platform/export/SourceProbe.h"
#include "platform/media/CafFile.h"
#include "platform/media/FileByteSource.h"

#include <QHash>
#include <cmath>

namespace tagmoor::media {

namespace {

// The CAF demuxer leaves packet durations unset (its time base is the sample rate): the
// frames per packet of the file's stream description.
int packetFramesOf(const QString &path, const ProbedSource &src, const ProbedStream &s)
{
    if (src.formatName != QLatin1String("caf") || s.type != MediaType::Audio)
        return 0;
    // A frame size found by the probe wins; the file itself is opened only when there is none. A
    // result of 0 means unknown, and ffmpegArguments() then adds no duration filter.
    if (s.frameSize > 0)
        return s.frameSize;
    const auto file = FileByteSource::open(path);
    const CafFacts facts = file ? readCaf(*file) : CafFacts();
    return facts.format ? std::max(0, facts.format->framesPerPacket) : 0;
}

QString typeWord(MediaType t)
{
    return t == MediaType::Video ? QStringLiteral("video") : QStringLiteral("audio");
}

QList<QPair<double, float>> volumeSteps(const std::optional<AudioMix> &mix, int trackID)
{
    // No mix, or a mix without parameters for this track, gives an empty list, which
    // hasVolumeChange() takes as unchanged volume.
    QList<QPair<double, float>> out;
    if (!mix)
        return out;
    if (const AudioMixInputParameters *p = mix->parametersFor(trackID))
        for (const auto &v : p->volumes)
            out.append({v.first.seconds(), v.second});
    return out;
}

bool hasVolumeChange(const QList<QPair<double, float>> &steps)
{
    // One step away from volume 1 is enough to rule out copying, since copied packets cannot be
    // made louder or quieter. The tolerance absorbs float rounding.
    for (const auto &s : steps)
        if (std::abs(s.second - 1.0f) > 1e-6f)
            return true;
    return false;
}

// Tracks of a plain file export: every audio and video stream, cut to the time range.
bool planFile(const ExportRequest &r, ExportPlan *plan, QString *error)
{
    const ProbedSource src = probeSource(r.sourcePath);
    if (!src.ok) {
        *error = QStringLiteral("The source file cannot be read: %1").arg(src.error);
        return false;
    }
    double start = 0, duration = 0;
    bool whole = true;
    // A range with an invalid start or duration is ignored and the whole file is exported.
    // Otherwise the range is clipped to the source: start 5 s and duration 20 s on a 15 s file
    // give 10 s. A range from 0 that ends within a millisecond of the source's end still counts as
    // whole, which keeps the fast route open.
    if (r.timeRange && r.timeRange->start.isValid() && r.timeRange->duration.isValid()) {
        start = std::max(0.0, r.timeRange->start.seconds());
        duration = r.timeRange->duration.seconds();
        whole = start <= 0 && (duration <= 0 || duration >= src.duration - 1e-3);
        if (duration <= 0 || start >= src.duration) {
            *error = QStringLiteral("The time range lies outside the source.");
            return false;
        }
        duration = std::min(duration, src.duration - start);
    }
    int audioOrdinal = 0;
    for (const ProbedStream &s : src.streams) {
        if (s.attachedPicture || s.type == MediaType::Other)
            continue;
        if (s.type == MediaType::Video && r.preset.audioOnly)
            continue;
        PlannedTrack t;
        t.type = s.type;
        t.codecName = s.codecName;
        // A whole stream gets duration 0, meaning to the end, so a rounded probe duration cannot
        // cut its tail.
        t.segments.append({r.sourcePath, s.index, start, whole ? 0 : duration, 1.0, whole, packetFramesOf(r.sourcePath, src, s)});
        // The mix is looked up by the stream's own id; audio streams without a positive id are
        // numbered from 1 in file order, counting only such streams.
        if (s.type == MediaType::Audio)
            t.volumes = volumeSteps(r.audioMix, s.id > 0 ? s.id : ++audioOrdinal);
        plan->tracks.append(t);
    }
    plan->outputDuration = whole ? src.duration : duration;
    // Left empty for a cut export, which keeps planExport() from choosing the fast route.
    plan->directSource = whole ? r.sourcePath : QString();
    return true;
}

bool planComposition(const ExportRequest &r, ExportPlan *plan, QString *error)
{
    // The export's time range on the composition's time line (all of it without one).
    double rangeStart = 0, rangeEnd = r.composition->duration().seconds();
    if (r.timeRange && r.timeRange->start.isValid() && r.timeRange->duration.isValid()) {
        rangeStart = std::max(0.0, r.timeRange->start.seconds());
        rangeEnd = std::min(rangeEnd, rangeStart + r.timeRange->duration.seconds());
        if (rangeEnd <= rangeStart) {
            *error = QStringLiteral("The time range lies outside the composition.");
            return false;
        }
    }
    // Probe results are kept per path, so a file used by many segments is probed once. The
    // reference taken below stays good because the next insertion happens only in a later pass of
    // the loop.
    QHash<QString, ProbedSource> probes;
    for (const auto &track : r.composition->tracks()) {
        if (track->segments().isEmpty() || (track->mediaType() == MediaType::Video && r.preset.audioOnly))
            continue;
        PlannedTrack t;
        t.type = track->mediaType();
        if (t.type == MediaType::Video)
            t.transform = track->preferredTransform();
        for (const CompositionSegment &seg : track->segments()) {
            if (!probes.contains(seg.source.path))
                probes.insert(seg.source.path, probeSource(seg.source.path));
            const ProbedSource &src = probes[seg.source.path];
            if (!src.ok) {
                *error = QStringLiteral("The source file cannot be read: %1").arg(src.error);
                return false;
            }
            const ProbedStream *s = src.find(seg.source.mediaType, seg.source.trackID, seg.source.ordinal);
            if (!s) {
                *error = QStringLiteral("The source has no such %1 track.").arg(typeWord(seg.source.mediaType));
                return false;
            }
            if (t.codecName.isEmpty())
                t.codecName = s->codecName;
            // Cut the piece to the time range, in target time, then back to source time.
            const double scale = seg.scale();
            // Example: target 10 to 20 s, source start 4 s, scale 2, export range 12 to 18 s. The
            // kept piece is 12 to 18 s, its source start is 4 + 2 / 2 = 5 s and its source
            // duration 6 / 2 = 3 s.
            const double targetStart = seg.target.start.seconds(), targetEnd = seg.target.end().seconds();
            const double from = std::max(targetStart, rangeStart), to = std::min(targetEnd, rangeEnd);
            // Drops pieces outside the range and slivers of a microsecond or less. A duration of 0
            // must not reach the plan here, since it would be read as "to the end".
            if (to - from <= 1e-6)
                continue;
            const double start = seg.sourceRange.start.seconds() + (from - targetStart) / scale;
            const double duration = (to - from) / scale;
            const bool whole = start <= 0 && duration >= src.duration - 1e-3;
            t.segments.append({seg.source.path, s->index, start, duration, scale, whole, packetFramesOf(seg.source.path, src, *s)});
        }
        if (t.segments.isEmpty())
            continue;
        if (t.type == MediaType::Audio)
            t.volumes = volumeSteps(r.audioMix, track->trackID());
        plan->tracks.append(t);
        // The longest track decides. With a range of 10 to 40 s, tracks ending at 30 and 42 s give
        // 20 and 30 s, so the output lasts 30 s.
        plan->outputDuration = std::max(plan->outputDuration, std::min(track->duration().seconds(), rangeEnd) - rangeStart);
    }
    if (plan->tracks.isEmpty()) {
        *error = QStringLiteral("The composition has no track to export.");
        return false;
    }
    return true;
}

} // namespace

std::optional<ExportPlan> planExport(const ExportRequest &r, QString *error)
{
    if (r.type == OutputFileType::None) {
        *error = QStringLiteral("No output file type was set.");
        return std::nullopt;
    }
    ExportPlan plan;
    if (!(r.composition ? planComposition(r, &plan, error) : planFile(r, &plan, error)))
        return std::nullopt;
    if (plan.tracks.isEmpty()) {
        *error = r.preset.audioOnly ? QStringLiteral("The source has no audio track to export.")
                                    : QStringLiteral("The source has no audio or video track.");
        return std::nullopt;
    }
    bool allCopied = true;
    for (PlannedTrack &t : plan.tracks) {
        if (t.type == MediaType::Video && isAudioOnly(r.type)) {
            *error = QStringLiteral("The video stream (%1) cannot be stored in %2 file.")
                         .arg(t.codecName, outputFileTypeWithArticle(r.type));
            return std::nullopt;
        }
        // Only a single piece can be copied; several have to be joined by a filter, which needs
        // decoded frames. Audio must also keep its speed and volume, while a scaled video piece
        // stays copyable because its timestamps can be stretched. Tracks that fail this are
        // encoded even under a passthrough preset.
        bool copy = r.preset.passthrough && t.segments.size() == 1;
        if (t.type == MediaType::Audio)
            copy = copy && std::abs(t.segments.first().scale - 1.0) < 1e-9 && !hasVolumeChange(t.volumes);
        t.copy = copy;
        // Only copied tracks are checked against the output type, because encoded ones change to
        // H.264 or AAC.
        if (copy && !canHoldCodec(r.type, t.codecName, t.type == MediaType::Video)) {
            *error = QStringLiteral("The %1 codec %2 cannot be stored in %3 file.")
                         .arg(typeWord(t.type), t.codecName, outputFileTypeWithArticle(r.type));
            return std::nullopt;
        }
        allCopied = allCopied && copy && t.segments.first().wholeStream && t.segments.first().scale == 1.0;
        // The first video track that has a transform supplies the one for the whole output.
        if (t.type == MediaType::Video && t.transform && !plan.videoTransform)
            plan.videoTransform = t.transform;
    }
    // The fast route takes over the media data as it stands, so it needs a plain file source,
    // whole copied streams at their own speed, and ISO media on both sides. A composition does not
    // qualify, even if it holds one whole file.
    plan.direct = allCopied && !r.composition && !plan.directSource.isEmpty() && isIsoMediaType(r.type)
        && looksLikeIsoMedia(plan.directSource);
    return plan;
}

} // namespace tagmoor::media
