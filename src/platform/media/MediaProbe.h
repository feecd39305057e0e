#pragma once
// One libavformat probe of a file: the container's facts and each stream's,
// as libavformat gives them. The asset reader maps them onto MediaTracks, an
// export reads its streams from them. A file probed before with libavformat's
// own budget and unchanged since gets the earlier answer.

#include "platform/media/ByteSource.h"
#include "platform/media/MediaTrack.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QTransform>

#include <limits>
#include <optional>

namespace tagmoor::media {

enum class StreamAnalysis {
    HeadersWhereTheySuffice,  // a first-second budget; an MP3 whose frames all agree: values from its headers
    Full,                     // the same budget, always parse and decode
    LibraryDefaults,          // libavformat's own probe and analysis budget, always parse and decode
};

struct Rational {
    int num = 0;
    int den = 0;
};

struct ProbedStream {
    static constexpr qint64 kUnknown = std::numeric_limits<qint64>::min(); // libavformat's "no value"

    int index = 0;            // libavformat stream index
    int id = 0;               // container track ID where there is one (a transport stream's PID)
    MediaType type = MediaType::Other;
    int codecId = 0;          // libavcodec's codec ID
    QString codecName;        // libavcodec name: "h264", "aac", "pcm_s16le"...
    int profile = 0;
    quint32 codecTag = 0;
    bool attachedPicture = false;
    qint64 durationInTimeBase = kUnknown;
    Rational timeBase;
    double duration = 0;      // seconds; the container's where the stream gives none, 0 when unknown
    Rational averageFrameRate;
    Rational baseFrameRate;   // libavformat's r_frame_rate
    double frameRate = 0;     // video: average frames per second, 0 when unknown
    int width = 0;
    int height = 0;
    int colorPrimaries = 0;   // libavutil's enum values
    int colorTransfer = 0;
    int colorSpace = 0;
    int bitsPerRawSample = 0;
    int bitsPerCodedSample = 0;
    std::optional<QTransform> displayMatrix;
    int sampleRate = 0;
    int channels = 0;
    int frameSize = 0;        // audio: samples in every packet where the codec fixes it, else 0
    int flacMaxBlockSize = 0; // FLAC: STREAMINFO's maximum block size
    qint64 bitRate = 0;
    QString language;
};

struct ProbedSource {
    bool ok = false;          // opened and analysed (for probeSource: with an audio or video stream)
    QString error;
    bool streamsUnread = false; // opened, but the stream analysis failed
    QString formatName;       // libavformat's short name: "mov,mp4,m4a,3gp,3g2,mj2", "matroska,webm", "mp3"...
    qint64 durationMicroseconds = 0; // 0 or less when unknown
    double duration = 0;      // seconds, 0 when unknown
    qint64 bitRate = 0;       // whole container, bits per second (0 unknown)
    QList<ProbedStream> streams;
    QList<QPair<QString, QString>> tags; // container tags in libavformat's order

    // The stream a composition or caller means: same type and container ID, else the
    // ordinal-th stream of that type (attached pictures left out). Null when none.
    const ProbedStream *find(MediaType type, int trackID, int ordinal) const;
    // Streams of a type, attached pictures left out.
    QList<ProbedStream> streamsOf(MediaType type) const;
};

// Opens and analyses path through the file protocol only.
// demuxer: libavformat's name for the format when the caller knows it (no format probe), or null.
// opened: the file, already open at the caller's; read through it where demuxer is named.
ProbedSource probeMedia(const QString &path, StreamAnalysis analysis, const char *demuxer = nullptr,
                        const ByteSource *opened = nullptr);

} // namespace tagmoor::media
