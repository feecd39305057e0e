#pragma once
// Helpers of the export tests: framemd5 of a file's streams, exiftool tag lookup.

#include "support/TestSupport.h"

#include <QJsonObject>
#include <QString>
#include <ostream>

inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace exporttest {

// "ffmpeg -f framemd5 -c copy" lines of the audio and video streams (cover art left out)
// without the header comments; empty on failure.
QString streamChecksums(const QString &path);
// Only the size and checksum of each packet (timestamps left out).
QString packetHashes(const QString &path);
// ffprobe's format duration in seconds (negative when unknown).
double formatDuration(const QString &path);
// Duration of the first stream of the given codec_type ("video", "audio"), negative when unknown.
double streamDuration(const QString &path, const QString &codecType);
// The first exiftool value whose key ends with ":" + tag (group-independent).
QString exifValue(const QJsonObject &tags, const QString &tag);

} // namespace exporttest
