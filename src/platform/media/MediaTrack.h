#pragma once
// A track of an asset with the facts the stream description needs.

#include "platform/media/MediaTime.h"

#include <QList>
#include <QSizeF>
#include <QString>
#include <QTransform>

namespace tagmoor::media {

enum class MediaType { Video, Audio, Other };

// One format description of a track (CMFormatDescription).
struct FormatDescription {
    QString mediaSubType;      // four characters: "avc1", "hvc1", "aac ", ".mp3", "lpcm", ...
    // Video: names meaning what the platform's names mean: "ITU_R_709_2", "ITU_R_601_4",
    // "ITU_R_2020", "SMPTE_ST_2084_PQ", "ITU_R_2100_HLG", "P3_D65", "SMPTE_C", "EBU_3213"...
    QString colorPrimaries;
    QString transferFunction;
    QString yCbCrMatrix;
    int bitsPerComponent = 0;  // video depth when known
    // Audio (AudioStreamBasicDescription)
    double sampleRate = 0;
    int channelsPerFrame = 0;
    int framesPerPacket = 0;
    int bitsPerChannel = 0;
};

struct MediaTrack {
    int trackID = 0;
    MediaType mediaType = MediaType::Other;
    QSizeF naturalSize;           // before the preferred transform
    float nominalFrameRate = 0;   // frames per second
    float estimatedDataRate = 0;  // bits per second
    MediaTimeRange timeRange;
    QTransform preferredTransform; // from the track header's display matrix
    QList<FormatDescription> formatDescriptions;
    QString languageCode;         // ISO 639-2, may be empty
};

} // namespace tagmoor::media
