/*
 * Maps a preset name to encoder settings, starting from the defaults in ExportPreset and changing
 * only what the matching branch sets; an unknown name gives nullopt.
 */
#include "platform/export/ExportPreset.h"

#include "platform/export/ExportTypes.h"

namespace tagmoor::media {

std::optional<ExportPreset> ExportPreset::named(const QString &name)
{
    ExportPreset p;
    p.name = name;
    if (name == kPresetPassthrough) {
        // crf keeps its default of 23 here, but ffmpegArguments uses 18 for video when passthrough
        // is set; audio stays at 192 kbit/s.
        p.passthrough = true;
    } else if (name == kPresetHighestQuality) {
        p.crf = 18;
        p.audioBitrateKbps = 256;
    } else if (name == kPresetMediumQuality) {
        p.crf = 23;
        p.maxWidth = 1280;
        p.maxHeight = 720;
        p.maxRateKbps = 4000;
        p.audioBitrateKbps = 128;
    } else if (name == kPresetLowQuality) {
        p.crf = 30;
        p.profile = QStringLiteral("main");
        p.maxWidth = 480;
        p.maxHeight = 360;
        p.maxRateKbps = 600;
        p.audioBitrateKbps = 64;
    } else if (name == kPresetAppleM4A) {
        p.audioOnly = true;
        p.audioBitrateKbps = 192;
    } else {
        return std::nullopt;
    }
    return p;
}

} // namespace tagmoor::media
