#pragma once
// The metadata lists of the video writers, built from the pane, the flags and
// the source's items (carry-over included), and the output type they imply.

#include "model/Artwork.h"
#include "platform/export/ExportTypes.h"
#include "platform/media/MetadataItem.h"
#include "writers/MetadataPlist.h"
#include "writers/PaneEdits.h"

#include <QDateTime>
#include <QImage>
#include <QPair>

namespace tagmoor::writers {

struct VideoWrite {
    media::MetadataItemList items;
    bool quickTime = false; // an "mdta" creation date was written
};

// Save writer: changed basic fields (basicInfoChange), changed camera fields
// and the shoot date (cameraInfoChange), the location when latitude and
// longitude are typed, the artwork when the well shows one; then carry-over.
VideoWrite buildVideoSaveItems(const VideoPane &pane, const ChangeFlags &flags,
                               const media::MetadataItemList &source, const Artwork &artwork);

// Reload: entry texts that differ from the pane's old values, the camera
// date, the location; no flags, no artwork; then carry-over.
VideoWrite buildVideoReloadItems(const MetadataEntry &entry, const VideoPane &pane,
                                 const media::MetadataItemList &source);

// Sidecar writer: title, date and location without test; then carry-over.
VideoWrite buildVideoSidecarItems(const QString &title, const QDateTime &date, const QString &altitude,
                                  const QString &latitude, const QString &longitude,
                                  const media::MetadataItemList &source);

// Removal: a blank item for each field the record holds; no carry-over.
media::MetadataItemList buildVideoRemovalItems(const IKImageItem &record);

// QuickTime movie when quickTime is set; else the ISO source's own kind (its
// brand); for other sources QuickTime when the output ends in .mp4/.mov, else Apple M4V.
media::OutputFileType videoSaveOutputType(const QString &sourcePath, const QString &outputPath, bool quickTime);

// The save's edits for a Matroska file: the fields that pass the change test
// as FFmpeg metadata keys (the format table lists those with no Matroska tag).
QList<QPair<QString, QString>> matroskaTagsFromPane(const VideoPane &pane, const ChangeFlags &flags);

// The artwork item of the common key space: JPEG (PNG with transparency) bytes.
std::optional<media::MetadataItem> artworkItem(const Artwork &artwork);

} // namespace tagmoor::writers
