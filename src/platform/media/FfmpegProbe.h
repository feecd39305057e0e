#pragma once
// A libavformat probe of a file: container name, duration, bit rate, tracks
// with their format descriptions, and the container's flat tag dictionary.
// Used for containers our own readers do not parse (Matroska, AVI, MPEG-TS,
// MP3...), and by the metadata index.

#include "platform/media/ByteSource.h"
#include "platform/media/MediaTime.h"
#include "platform/media/MediaTrack.h"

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

enum class StreamAnalysis {
    HeadersWhereTheySuffice,  // an MP3 whose frames all agree: values from its headers (the same values)
    Full,                     // always parse and decode the first second
};

// Opens and probes path (packets of the first second at most; no full decode).
// demuxer: libavformat's name for the format when the caller knows it (no probe), or null.
// opened: the file, already open at the caller's; read through it where demuxer is named.
ProbeResult probeWithFfmpeg(const QString &path, const char *demuxer = nullptr,
                            StreamAnalysis analysis = StreamAnalysis::HeadersWhereTheySuffice,
                            const ByteSource *opened = nullptr);

// The four-character media sub-type for a libavcodec codec (with its profile and tag).
QString mediaSubTypeForCodec(int codecId, int profile, quint32 codecTag);

} // namespace tagmoor::media
