#pragma once
// What each output type is on disk: ftyp brands, the FFmpeg muxer used to
// remux into it, and which codecs it can hold.

#include "platform/export/ExportTypes.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace tagmoor::media {

struct FileTypeBrands {
    QByteArray major;          // four characters
    quint32 minorVersion = 0;
    QList<QByteArray> compatible;
};

// ftyp brands written for an ISO media output type (empty major for Core Audio format).
FileTypeBrands brandsFor(OutputFileType type);
// The type an ISO file's major brand names ("qt  " QuickTime, "M4V " Apple M4V,
// "M4A "/"M4B " Apple M4A, any other MPEG-4); QuickTime for a file without ftyp.
OutputFileType fileTypeOfBrand(const QByteArray &majorBrand);
// The same, read from the file at path; None when it is no ISO file.
OutputFileType isoFileTypeOf(const QString &path);
// libavformat muxer name used when remuxing or encoding into type ("mov", "mp4", "ipod", "caf").
const char *muxerFor(OutputFileType type);
// True when a stream of codecName (libavcodec name: "h264", "aac", "pcm_s16le"...) may be stored in type.
bool canHoldCodec(OutputFileType type, const QString &codecName, bool isVideo);
// True when the type holds audio only.
bool isAudioOnly(OutputFileType type);

} // namespace tagmoor::media
