#pragma once
// What an export needs to know about a source file, read with libavformat:
// its container and its streams (codec, duration, picture size, rotation).

#include "platform/media/MediaTrack.h"

#include <QList>
#include <QString>

namespace tagmoor::media {

struct ProbedStream {
    int index = 0;            // libavformat stream index
    int id = 0;               // container track ID where there is one
    MediaType type = MediaType::Other;
    QString codecName;        // libavcodec name: "h264", "aac", "pcm_s16le"...
    bool attachedPicture = false;
    double duration = 0;      // seconds, 0 when unknown
    double frameRate = 0;     // video: average frames per second, 0 when unknown
    int width = 0;
    int height = 0;
    int sampleRate = 0;
    int channels = 0;
    int frameSize = 0;        // audio: samples in every packet where the codec fixes it, else 0
};

struct ProbedSource {
    bool ok = false;
    QString error;
    QString formatName;       // "mov,mp4,m4a,3gp,3g2,mj2", "matroska,webm", "avi"...
    double duration = 0;      // seconds
    QList<ProbedStream> streams;

    // The stream a composition or caller means: same type and container ID, else the
    // ordinal-th stream of that type (attached pictures left out). Null when none.
    const ProbedStream *find(MediaType type, int trackID, int ordinal) const;
    // Streams of a type, attached pictures left out.
    QList<ProbedStream> streamsOf(MediaType type) const;
};

// The probe of the file at path; a file probed before and unchanged since (same
// inode, size, modification and change times) gets the earlier answer.
ProbedSource probeSource(const QString &path);

} // namespace tagmoor::media
