#pragma once
// A media file opened for reading (AVURLAsset): its metadata items in container
// order, its duration and its tracks. Opening reads the box tree or the tag
// blocks, never the media payload. A file that cannot be read gives an asset
// with isReadable() false, an error text and whatever was read before the fault.

#include "platform/media/MediaTime.h"
#include "platform/media/MediaTrack.h"
#include "platform/media/MetadataItem.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <memory>

namespace tagmoor::media {

class MediaAsset
{
public:
    // Opens path; never null.
    static std::shared_ptr<const MediaAsset> open(const QString &path);

    QString path() const { return m_path; }
    bool isReadable() const { return m_readable; }
    QString error() const { return m_error; }
    // Faults met in a file that was still read (damaged boxes or tags); empty for a sound file.
    const QStringList &problems() const { return m_problems; }
    void setProblems(QStringList problems) { m_problems = std::move(problems); }
    // The container's own creation time (mvhd), invalid when it has none.
    QDateTime creationDate() const { return m_creationDate; }
    void setCreationDate(QDateTime date) { m_creationDate = std::move(date); }
    // The container family read: "isobmff", "id3" (MPEG audio), "aiff", "wav", "caf", "flac", "ogg",
    // "asf", "ape", "wavpack", "mpc", "tta", "matroska", "avi", "mpegts", "other".
    QString containerFamily() const { return m_family; }

    const MetadataItemList &metadata() const { return m_metadata; }
    MediaTime duration() const { return m_duration; }
    const QList<MediaTrack> &tracks() const { return m_tracks; }
    QList<MediaTrack> tracksWithMediaType(MediaType type) const;

    // For readers: assemble an asset (used by the format readers and by tests).
    MediaAsset(QString path, QString family, MetadataItemList metadata, MediaTime duration,
               QList<MediaTrack> tracks, QString error = {});

private:
    QString m_path;
    QString m_family;
    MetadataItemList m_metadata;
    MediaTime m_duration;
    QList<MediaTrack> m_tracks;
    QString m_error;
    QStringList m_problems;
    QDateTime m_creationDate;
    bool m_readable = false;
};

} // namespace tagmoor::media
