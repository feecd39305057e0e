/*
 * Turns a media file into one asset by trying readers from the most specific to the most general.
 * ISO base media files and CAF files are recognised from the opened source and leave early; the
 * rest combine a tag reader's items with the tracks and duration of an FFmpeg probe. Either of
 * those two may fail as long as the other succeeds. A file that cannot be opened or recognised
 * still gives an asset, one that carries the error text.
 */
#include "platform/media/AssetReaders.h"

#include "platform/Log.h"
#include "platform/media/AudioInfoReader.h"
#include "platform/media/BoxReader.h"
#include "platform/media/CafFile.h"
#include "platform/media/DemuxerHint.h"
#include "platform/media/FfmpegProbe.h"
#include "platform/media/FileByteSource.h"
#include "platform/media/IsoBmffAssetReader.h"
#include "platform/media/TagLibAssetReader.h"
#include "platform/media/TagNameMapping.h"

namespace tagmoor::media {

namespace {
// FFmpeg names a demuxer by a comma-separated list where it serves several formats, such as
// "matroska,webm", hence contains for some names and equality for others.
QString familyOfFormat(const QString &ffName)
{
    if (ffName.contains(QLatin1String("matroska")))
        return QStringLiteral("matroska");
    if (ffName == QLatin1String("asf"))
        return QStringLiteral("asf");
    if (ffName == QLatin1String("avi"))
        return QStringLiteral("avi");
    if (ffName.contains(QLatin1String("mpegts")))
        return QStringLiteral("mpegts");
    return QStringLiteral("other");
}

// CAF: the information dictionary as "caaf/info-..." items, the track from 'desc'.
std::shared_ptr<const MediaAsset> readCafAsset(const QString &path, const CafFacts &caf)
{
    MetadataItemList items;
    const AudioInfo info = readAudioInfo(path);
    for (const auto &[key, value] : info.entries)
        items.append(audioInfoItem(key, value));
    const ProbeResult probe = probeWithFfmpeg(path);
    QList<MediaTrack> tracks = probe.tracks;
    // The format read from the file itself replaces the descriptions of the probe's first track.
    // If the probe found no tracks, an audio track with ID 1 is made to hold it.
    if (caf.format) {
        if (tracks.isEmpty()) {
            MediaTrack t;
            t.trackID = 1;
            t.mediaType = MediaType::Audio;
            tracks.append(t);
        }
        tracks.first().formatDescriptions = {*caf.format};
    }
    MediaTime duration = probe.duration;
    // The probe's duration comes first; the information reader's seconds only fill in when it is
    // invalid.
    if (!duration.isValid() && info.durationSeconds)
        duration = MediaTime::fromSeconds(*info.durationSeconds, 44100);
    return std::make_shared<MediaAsset>(path, QStringLiteral("caf"), std::move(items), duration, std::move(tracks));
}

// Callers get an asset rather than null, so they must look at its error to tell a failure from a
// file without items or tracks.
std::shared_ptr<const MediaAsset> failed(const QString &path, const QString &error)
{
    qCWarning(lcMedia) << "cannot open asset" << path << ":" << error;
    return std::make_shared<MediaAsset>(path, QStringLiteral("other"), MetadataItemList(), MediaTime::invalid(),
                                        QList<MediaTrack>(), error);
}
} // namespace

std::shared_ptr<const MediaAsset> readAsset(const QString &path, StreamAnalysis analysis)
{
    QString error;
    const std::unique_ptr<FileByteSource> source = FileByteSource::open(path, &error);
    if (!source)
        return failed(path, error);
    if (BoxReader::sniff(*source))
        return IsoBmffAssetReader::read(path, *source);

    if (const CafFacts caf = readCaf(*source); caf.isCaf)
        return readCafAsset(path, caf);

    TagReadResult tags = readAudioTags(path, source.get());
    const ProbeResult probe = probeWithFfmpeg(path, demuxerForContent(*source), analysis, source.get());
    // Giving up takes both failures. Past this point, unrecognised tags imply a successful probe,
    // so its tags and format name can be used below.
    if (!tags.recognised && !probe.ok)
        return failed(path, probe.error.isEmpty() ? QStringLiteral("unknown file format") : probe.error);

    MetadataItemList items = std::move(tags.items);
    // The probe's tags are used only when the tag reader did not know the file; otherwise the same
    // tags could appear twice.
    if (!tags.recognised) {
        // A video container: its flat tags under the identifiers of the same meaning.
        const bool hasVideo = std::any_of(probe.tracks.begin(), probe.tracks.end(),
                                          [](const MediaTrack &t) { return t.mediaType == MediaType::Video; });
        for (const auto &[key, value] : probe.tags)
            items.append(itemsForTag(key, value, hasVideo ? TagTarget::Video : TagTarget::Audio));
    }
    const QString family = tags.recognised ? tags.family : familyOfFormat(probe.formatName);
    // Tags were recognised but the probe failed: the tag reader's own track and duration stand in.
    // Without such a track, the probe's values are passed on as they are.
    if (!probe.ok && tags.audioTrack)
        return std::make_shared<MediaAsset>(path, family, std::move(items), tags.duration,
                                            QList<MediaTrack>{*tags.audioTrack});
    return std::make_shared<MediaAsset>(path, family, std::move(items), probe.duration, probe.tracks);
}

} // namespace tagmoor::media
