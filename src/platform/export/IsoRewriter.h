#pragma once
// Pass-through rewrite of an ISO base media file: the media data is copied
// untouched, the movie box is rebuilt with the given metadata (as an edit of
// the source's metadata boxes when they are carried, MetadataSplice.h), the
// ftyp gets the output type's brands, chunk offsets (stco/co64), fragment base
// offsets (tfhd) and random-access offsets (tfra) follow the moved data, stco
// becomes co64 when an offset passes 4 GiB, and free padding after the movie
// box is reused when the new one fits. Chunk offsets past the source's end (a
// file whose media data was cut off) keep their distance from the end.

#include "platform/export/ExportTypes.h"
#include "platform/media/MetadataItem.h"

#include <QString>
#include <QStringList>
#include <QTransform>
#include <functional>
#include <optional>

namespace tagmoor::media {

struct IsoRewriteOptions {
    OutputFileType type = OutputFileType::QuickTimeMovie;
    MetadataItemList metadata;
    bool movieBoxFirst = false;              // network use: moov before the media data
    bool keepSourceBrands = false;           // the source's ftyp when it names the same type
    // A save: the source's metadata boxes are carried and only those of changed items rebuilt, its
    // XMP packets (uuid, udta/XMP_, a top-level meta) carried with the edited texts. Otherwise (a
    // removal) the output holds exactly metadata and no XMP.
    bool carrySourceMetadata = false;
    // A save remuxed from this file (an ISO file the rewrite could not take): its top-level XMP packet
    // and meta box are carried with the texts edited against its movie box, as a save carries them.
    QString carriedBoxesSource;
    std::optional<QTransform> videoTransform; // display matrix of the first video track
    // Progress 0..1; returning false cancels.
    std::function<bool(double)> progress;
};

struct IsoRewriteResult {
    bool ok = false;
    bool cancelled = false;
    QString error;
    QStringList skippedItems;
    QStringList notes; // what of the source's metadata the output could not carry, for the user
};

// True when path starts like an ISO base media file (ftyp, moov, mdat... at offset 0).
bool looksLikeIsoMedia(const QString &path);

// Writes source into the already created file destination (truncated first).
IsoRewriteResult rewriteIsoFile(const QString &source, const QString &destination, const IsoRewriteOptions &options);

} // namespace tagmoor::media
