#pragma once
// The asset reader's view of a libavformat probe (MediaProbe): container name,
// duration, bit rate, tracks with their format descriptions, and the
// container's flat tag dictionary.
// Used for containers our own readers do not parse (Matroska, AVI, MPEG-TS,
// MP3...), and by the metadata index.

#include "platform/media/MediaProbe.h"
#include "platform/media/MediaTime.h"

#include <QList>
#include <QPair>
#include <QString>

namespace tagmoor::media {

struct ProbeResult {
    bool ok = false;
    QString error;
    QString formatName;                      // libavformat's short name: "matroska,webm", "mp3", "avi"
    MediaTime duration = MediaTime::invalid();
    qint64 bitRate = 0;                      // whole container, bits per second (0 unknown)
    QList<MediaTrack> tracks;
    QList<QPair<QString, QString>> tags;     // container tags in libavformat's order
};

// The probe of path (probeMedia) as tracks; attached pictures left out.
ProbeResult probeWithFfmpeg(const QString &path, const char *demuxer = nullptr,
                            StreamAnalysis analysis = StreamAnalysis::HeadersWhereTheySuffice,
                            const ByteSource *opened = nullptr);

// The four-character media sub-type for a libavcodec codec (with its profile and tag).
QString mediaSubTypeForCodec(int codecId, int profile, quint32 codecTag);

} // namespace tagmoor::media
