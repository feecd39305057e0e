/*
 * Keeps an editable time line in which a track is a list of segments, each mapping a range of a
 * source onto a target range. Inserting and scaling first cut segments at the edit's boundaries
 * with splitAt, so that each segment then lies wholly on one side and can be moved as a unit.
 * Durations are worked out from the segments on demand, so there is no stored total to keep in
 * step. Volume steps live apart from the segments, in lists sorted by time.
 */
#include "platform/export/Composition.h"

#include <algorithm>

namespace tagmoor::media {

SourceTrackRef SourceTrackRef::fromAsset(const MediaAsset &asset, const MediaTrack &track)
{
    SourceTrackRef ref{asset.path(), track.mediaType, track.trackID, 0};
    int n = 0;
    // Only tracks of the same type are counted, so the second audio track gets ordinal 1 even when
    // a video track stands between the two. An ID the asset does not have leaves the ordinal at 0.
    for (const MediaTrack &t : asset.tracks()) {
        if (t.mediaType != track.mediaType)
            continue;
        if (t.trackID == track.trackID) {
            ref.ordinal = n;
            break;
        }
        ++n;
    }
    return ref;
}

// Values above 1 mean slower: 2 s of source shown over 4 s gives 2.0. A zero duration on either
// side yields 1.0, so callers can divide by the result.
double CompositionSegment::scale() const
{
    const double s = sourceRange.duration.seconds();
    const double t = target.duration.seconds();
    return s > 0 && t > 0 ? t / s : 1.0;
}

MediaTime CompositionTrack::duration() const
{
    MediaTime end = MediaTime::zero();
    for (const CompositionSegment &s : m_segments)
        if (compare(s.target.end(), end) > 0)
            end = s.target.end();
    return end;
}

bool CompositionTrack::insertTimeRange(const MediaTimeRange &range, const SourceTrackRef &source, MediaTime at,
                                       QString *error)
{
    auto fail = [error](const QString &text) {
        if (error)
            *error = text;
        return false;
    };
    // All checks come before the first change, so a refused insert leaves the segments as they
    // were.
    if (!range.start.isValid() || !range.duration.isValid() || range.duration.value <= 0)
        return fail(QStringLiteral("The time range to insert is empty or invalid."));
    if (!at.isValid())
        return fail(QStringLiteral("The insertion time is invalid."));
    if (source.mediaType != m_type)
        return fail(QStringLiteral("The source track's media type does not match the composition track."));
    if (source.path.isEmpty())
        return fail(QStringLiteral("The source track has no file."));
    // Cutting first lets the tail of a spanning segment move as a piece of its own. Inserting 3 s
    // at 4 s into a segment covering 0 to 10 s leaves 0 to 4, the new piece at 4 to 7 and the tail
    // at 7 to 13.
    splitAt(at);
    for (CompositionSegment &s : m_segments)
        if (compare(s.target.start, at) >= 0)
            s.target.start = add(s.target.start, range.duration);
    m_segments.append({source, range, {at, range.duration}});
    std::sort(m_segments.begin(), m_segments.end(), [](const CompositionSegment &a, const CompositionSegment &b) {
        return compare(a.target.start, b.target.start) < 0;
    });
    return true;
}

// Cuts the segment that spans t into two so that t falls on a boundary.
void CompositionTrack::splitAt(MediaTime t)
{
    for (int i = 0; i < m_segments.size(); ++i) {
        CompositionSegment &s = m_segments[i];
        // A time on a boundary, in a gap or past the end cuts nothing.
        if (compare(s.target.start, t) >= 0 || compare(s.target.end(), t) <= 0)
            continue;
        // The inverse scale turns target lengths into source lengths. With 5 s of source shown
        // over 10 s, a cut 4 s in gives the head 2 s of source and the tail 3 s.
        const double k = 1.0 / s.scale();
        const MediaTime headTarget = subtract(t, s.target.start);
        const MediaTime headSource = multiply(headTarget, k);
        CompositionSegment tail = s;
        tail.target = {t, subtract(s.target.end(), t)};
        tail.sourceRange = {add(s.sourceRange.start, headSource), subtract(s.sourceRange.duration, headSource)};
        s.target.duration = headTarget;
        s.sourceRange.duration = headSource;
        // The insert may move the list's storage and invalidate s, so both halves are finished
        // before it.
        m_segments.insert(i + 1, tail);
        return;
    }
}

void CompositionTrack::scaleTimeRange(const MediaTimeRange &range, MediaTime duration)
{
    if (!range.duration.isValid() || range.duration.value <= 0 || !duration.isValid() || duration.value <= 0)
        return;
    splitAt(range.start);
    splitAt(range.end());
    const double factor = duration.seconds() / range.duration.seconds();
    const MediaTime shift = subtract(duration, range.duration);
    // Segments after the range shift by the change in length, those inside stretch away from
    // range.start, and earlier ones stay. Stretching 2 to 4 s to a length of 6 s gives factor 3
    // and shift 4: a piece at 3 to 4 s lands on 5 to 8 s, and one starting at 4 s moves to 8 s.
    // Source ranges are untouched, which is what changes each stretched segment's scale().
    for (CompositionSegment &s : m_segments) {
        if (compare(s.target.start, range.end()) >= 0) {
            s.target.start = add(s.target.start, shift);
        } else if (compare(s.target.start, range.start) >= 0) {
            const MediaTime offset = subtract(s.target.start, range.start);
            s.target.start = add(range.start, multiply(offset, factor));
            s.target.duration = multiply(s.target.duration, factor);
        }
    }
}

CompositionTrack *MutableComposition::addMutableTrack(MediaType type, int preferredTrackID)
{
    int id = preferredTrackID;
    auto taken = [this](int candidate) {
        return std::any_of(m_tracks.begin(), m_tracks.end(), [candidate](const auto &t) { return t->trackID() == candidate; });
    };
    // A preferred ID that is positive and free is kept; otherwise the lowest free one is used.
    // With 1 and 3 taken, asking for 3 gives 2.
    if (id <= 0 || taken(id)) {
        id = 1;
        while (taken(id))
            ++id;
    }
    m_tracks.push_back(std::make_unique<CompositionTrack>(id, type));
    // The composition owns the track. The pointer stays valid when more tracks are added, because
    // the vector moves only the unique_ptrs.
    return m_tracks.back().get();
}

QList<const CompositionTrack *> MutableComposition::tracksWithMediaType(MediaType type) const
{
    QList<const CompositionTrack *> out;
    for (const auto &t : m_tracks)
        if (t->mediaType() == type)
            out.append(t.get());
    return out;
}

MediaTime MutableComposition::duration() const
{
    MediaTime end = MediaTime::zero();
    for (const auto &t : m_tracks)
        if (compare(t->duration(), end) > 0)
            end = t->duration();
    return end;
}

void MutableComposition::scaleTimeRange(const MediaTimeRange &range, MediaTime duration)
{
    for (auto &t : m_tracks)
        t->scaleTimeRange(range, duration);
}

void AudioMixInputParameters::setVolume(float volume, MediaTime at)
{
    // A step at the same time is replaced, and the list is sorted again because volumeAt takes the
    // last step that is not later than its time.
    volumes.erase(std::remove_if(volumes.begin(), volumes.end(),
                                 [at](const auto &p) { return compare(p.first, at) == 0; }),
                  volumes.end());
    volumes.append({at, volume});
    std::sort(volumes.begin(), volumes.end(), [](const auto &a, const auto &b) { return compare(a.first, b.first) < 0; });
}

float AudioMixInputParameters::volumeAt(double seconds) const
{
    float v = 1.0f;
    for (const auto &p : volumes)
        if (p.first.seconds() <= seconds)
            v = p.second;
    return v;
}

const AudioMixInputParameters *AudioMix::parametersFor(int trackID) const
{
    for (const AudioMixInputParameters &p : inputParameters)
        if (p.trackID == trackID)
            return &p;
    return nullptr;
}

} // namespace tagmoor::media
