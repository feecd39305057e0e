#pragma once
// Encoder settings of each export preset.
//
//   HighestQuality  H.264 (libx264, preset medium, CRF 18, High profile), source size,
//                   AAC 256 kbit/s
//   MediumQuality   H.264 (CRF 23, at most 1280x720, peak 4 Mbit/s), AAC 128 kbit/s
//   LowQuality      H.264 (CRF 30, Main profile, at most 480x360, peak 600 kbit/s),
//                   AAC 64 kbit/s stereo
//   AppleM4A        audio only, AAC 192 kbit/s
//   Passthrough     streams copied; audio that must change (scaled, mixed) as AAC 192 kbit/s
// Sizes are fitted inside the box keeping the aspect ratio and never enlarged.

#include <QString>
#include <optional>

namespace tagmoor::media {

struct ExportPreset {
    QString name;
    bool passthrough = false;
    bool audioOnly = false;
    int crf = 23;
    QString x264Preset = QStringLiteral("medium");
    QString profile = QStringLiteral("high");
    int maxWidth = 0;         // 0: source size
    int maxHeight = 0;
    int maxRateKbps = 0;      // 0: no cap
    int audioBitrateKbps = 192;

    // The preset of a name; nullopt for an unknown name.
    static std::optional<ExportPreset> named(const QString &name);
};

} // namespace tagmoor::media
