#pragma once
// An editable composition (AVMutableComposition): tracks made of segments of
// source tracks, placed on the composition's time line and optionally scaled
// (slowed down or sped up). Exports read it through segments().

#include "platform/media/MediaAsset.h"
#include "platform/media/MediaTime.h"
#include "platform/media/MediaTrack.h"

#include <QList>
#include <QString>
#include <QTransform>
#include <memory>

namespace tagmoor::media {

// A source track: file path plus media type and track ID (or the n-th track of
// that type when the ID is not found).
struct SourceTrackRef {
    QString path;
    MediaType mediaType = MediaType::Video;
    int trackID = 0;
    int ordinal = 0;
    // The track of an opened asset.
    static SourceTrackRef fromAsset(const MediaAsset &asset, const MediaTrack &track);
};

// A piece of a source track shown over target on the composition's time line.
struct CompositionSegment {
    SourceTrackRef source;
    MediaTimeRange sourceRange;
    MediaTimeRange target;
    // Playback speed factor of the piece: target duration / source duration.
    double scale() const;
};

class CompositionTrack
{
public:
    CompositionTrack(int trackID, MediaType type) : m_trackID(trackID), m_type(type) {}
    int trackID() const { return m_trackID; }
    MediaType mediaType() const { return m_type; }
    const QList<CompositionSegment> &segments() const { return m_segments; }
    QTransform preferredTransform() const { return m_transform; }
    void setPreferredTransform(const QTransform &t) { m_transform = t; }
    // End of the last segment on the time line (zero when empty).
    MediaTime duration() const;

    // insertTimeRange:ofTrack:atTime:error:. Later segments move by the range's
    // duration. False with error text for an empty or invalid range or a media type mismatch.
    bool insertTimeRange(const MediaTimeRange &range, const SourceTrackRef &source, MediaTime at,
                         QString *error = nullptr);
    // scaleTimeRange:toDuration: on this track.
    void scaleTimeRange(const MediaTimeRange &range, MediaTime duration);

private:
    void splitAt(MediaTime t);
    int m_trackID;
    MediaType m_type;
    QList<CompositionSegment> m_segments;
    QTransform m_transform;
};

class MutableComposition
{
public:
    // addMutableTrackWithMediaType:preferredTrackID: (0 picks the next free ID). Never null.
    CompositionTrack *addMutableTrack(MediaType type, int preferredTrackID = 0);
    const std::vector<std::unique_ptr<CompositionTrack>> &tracks() const { return m_tracks; }
    QList<const CompositionTrack *> tracksWithMediaType(MediaType type) const;
    // Longest track duration.
    MediaTime duration() const;
    // scaleTimeRange:toDuration: on every track.
    void scaleTimeRange(const MediaTimeRange &range, MediaTime duration);

private:
    std::vector<std::unique_ptr<CompositionTrack>> m_tracks;
};

// AVMutableAudioMix: per audio track, volume steps over time (1.0 before the first).
struct AudioMixInputParameters {
    int trackID = 0;
    QList<QPair<MediaTime, float>> volumes;
    // setVolume:atTime:
    void setVolume(float volume, MediaTime at);
    // Volume in effect at t seconds.
    float volumeAt(double seconds) const;
};

struct AudioMix {
    QList<AudioMixInputParameters> inputParameters;
    // Parameters for trackID, or null.
    const AudioMixInputParameters *parametersFor(int trackID) const;
};

} // namespace tagmoor::media
