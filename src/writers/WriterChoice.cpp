/*
 * Maps a path's extension to the writer or the removal for it. Both functions ask the audio table
 * before the video table, so an extension found in both counts as audio.
 */
#include "writers/WriterChoice.h"

#include "model/FileTypes.h"

namespace tagmoor::writers {

WriterKind writerFor(const QString &path)
{
    const QString ext = pathExtension(path);
    if (GetAudioType(ext) != -1) {
        if (ext.compare(QLatin1String("mp3"), Qt::CaseInsensitive) == 0)
            return WriterKind::Mp3;
        if (ext.compare(QLatin1String("flac"), Qt::CaseInsensitive) == 0)
            return WriterKind::Flac;
        return WriterKind::AudioExport;
    }
    if (GetViedoType(ext) != -1) {
        if (ext.compare(QLatin1String("mxf"), Qt::CaseInsensitive) == 0)
            return WriterKind::MxfCopy;
        return WriterKind::Video;
    }
    return WriterKind::None;
}

RemovalKind removalFor(const QString &path)
{
    const QString ext = pathExtension(path);
    // Only MP3 is singled out among audio files: "a.flac" gives Audio here, though writerFor()
    // gives it a kind of its own.
    if (GetAudioType(ext) != -1)
        return ext.compare(QLatin1String("mp3"), Qt::CaseInsensitive) == 0 ? RemovalKind::Mp3 : RemovalKind::Audio;
    if (GetViedoType(ext) != -1)
        return RemovalKind::Video;
    return RemovalKind::None;
}

} // namespace tagmoor::writers
