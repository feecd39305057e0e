#pragma once
// What an export will do, decided before any byte is written: per output
// track the source pieces, their speed factors, whether the stream is copied
// or encoded, the audio volume steps; and whether the fast route (copy the
// media data, rebuild the movie box) applies.

#include "platform/export/Composition.h"
#include "platform/export/ExportPreset.h"
#include "platform/export/ExportTypes.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QTransform>
#include <optional>

namespace tagmoor::media {

struct PlannedSegment {
    QString path;
    int streamIndex = 0;
    double start = 0;       // seconds in the source
    double duration = 0;    // seconds in the source; 0 = to the end
    double scale = 1.0;     // output duration / source duration
    bool wholeStream = true;
    // A copied stream whose packets name no duration (CAF): the samples of each packet, in the
    // stream's time base; the muxer would otherwise give the last packet none and cut it off.
    int packetFrames = 0;
};

struct PlannedTrack {
    MediaType type = MediaType::Video;
    QString codecName;          // of the (first) source stream
    QList<PlannedSegment> segments;
    bool copy = true;
    QList<QPair<double, float>> volumes;   // (seconds on the output time line, volume)
    std::optional<QTransform> transform;   // composition track's display matrix
};

struct ExportRequest {
    QString sourcePath;                                   // or
    std::shared_ptr<const MutableComposition> composition;
    ExportPreset preset;
    OutputFileType type = OutputFileType::None;
    QString outputPath;
    std::optional<MediaTimeRange> timeRange;
    std::optional<AudioMix> audioMix;
    bool optimizeForNetworkUse = false;
    bool keepSourceBrands = false; // an ISO output of the source's own type keeps its ftyp
    bool keepXmp = false;          // a save: an ISO output carries the source's metadata boxes and XMP packets
};

struct ExportPlan {
    QList<PlannedTrack> tracks;
    double outputDuration = 0;
    bool direct = false;        // copy media data and rebuild the movie box only
    QString directSource;
    std::optional<QTransform> videoTransform;
};

// The plan of a request, or an error text naming what cannot be done.
std::optional<ExportPlan> planExport(const ExportRequest &request, QString *error);

} // namespace tagmoor::media
