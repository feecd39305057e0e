/*
 * Builds a MediaAsset from an ISO base media file. The top-level headers are walked to find the
 * movie box, which is loaded into a windowed source; the box tree, metadata, duration and tracks
 * are then all read through that same source. One problems list starts with the tree's errors, is
 * passed on to the metadata reader and ends up on the asset. Without a movie box the result is an
 * unreadable asset, not null.
 */
#include "platform/media/IsoBmffAssetReader.h"

#include "platform/Log.h"
#include "platform/media/BoxReader.h"
#include "platform/media/Mp4MetadataReader.h"
#include "platform/media/Mp4TrackReader.h"
#include "platform/media/WindowedByteSource.h"

namespace tagmoor::media {

namespace {
// A movie header up to this size is read in one piece.
constexpr qint64 kMaxWindow = 48 * 1024 * 1024;

// Top-level box headers first (cheap), then the movie box from memory.
void loadMovieWindow(const ByteSource &source, WindowedByteSource &windowed)
{
    qint64 at = 0;
    // A box header takes at least 8 bytes, so a shorter tail ends the walk; the count bounds the
    // work on a file of countless tiny boxes.
    for (int i = 0; i < 10000 && at + 8 <= source.size(); ++i) {
        const std::optional<Box> box = BoxReader::readHeader(source, at, source.size());
        if (!box)
            return;
        if (box->type == "moov") {
            // A larger movie box is not loaded, and the walk still ends here.
            if (box->size <= kMaxWindow)
                windowed.load(box->offset, box->size);
            return;
        }
        at = box->end();
    }
}
} // namespace

std::shared_ptr<const MediaAsset> IsoBmffAssetReader::read(const QString &path, const ByteSource &source)
{
    WindowedByteSource windowed(source);
    loadMovieWindow(source, windowed);
    const BoxTree tree = BoxReader::read(windowed);
    QStringList problems = tree.errors();
    // Tree errors alone do not make the file unreadable: with a movie box present they go to
    // problems() and error() stays empty.
    if (!tree.root("moov")) {
        const QString error = problems.isEmpty() ? QStringLiteral("no movie box") : problems.join(QStringLiteral("; "));
        qCWarning(lcMedia) << "cannot read" << path << ":" << error;
        return std::make_shared<MediaAsset>(path, QStringLiteral("isobmff"), MetadataItemList(), MediaTime::invalid(),
                                            QList<MediaTrack>(), error);
    }
    MetadataItemList items = Mp4MetadataReader::read(windowed, tree, &problems);
    const MediaTime duration = Mp4TrackReader::duration(windowed, tree);
    QList<MediaTrack> tracks = Mp4TrackReader::tracks(windowed, tree);
    auto asset = std::make_shared<MediaAsset>(path, QStringLiteral("isobmff"), std::move(items), duration,
                                              std::move(tracks));
    asset->setCreationDate(Mp4TrackReader::creationDate(windowed, tree));
    if (!problems.isEmpty()) {
        qCWarning(lcMedia) << "damaged boxes in" << path << ":" << problems.join(QStringLiteral("; "));
        asset->setProblems(problems);
    }
    return asset;
}

} // namespace tagmoor::media
