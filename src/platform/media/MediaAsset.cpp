/*
 * Holds the result of reading a media file, filled in by the constructor and handed out as a
 * shared const object; open() leaves the choice of reader to readAsset().
 */
#include "platform/media/MediaAsset.h"

#include "platform/media/AssetReaders.h"

namespace tagmoor::media {

MediaAsset::MediaAsset(QString path, QString family, MetadataItemList metadata, MediaTime duration,
                       QList<MediaTrack> tracks, QString error)
    : m_path(std::move(path)), m_family(std::move(family)), m_metadata(std::move(metadata)),
      m_duration(duration), m_tracks(std::move(tracks)), m_error(std::move(error))
{
    // Readability follows from the error text alone. The member is tested because the parameter
    // has been moved from.
    m_readable = m_error.isEmpty();
}

QList<MediaTrack> MediaAsset::tracksWithMediaType(MediaType type) const
{
    QList<MediaTrack> out;
    for (const MediaTrack &t : m_tracks)
        if (t.mediaType == type)
            out.append(t);
    return out;
}

std::shared_ptr<const MediaAsset> MediaAsset::open(const QString &path)
{
    return readAsset(path);
}

} // namespace tagmoor::media
