#pragma once
// The ffmpeg command line that remuxes or encodes a planned export into a
// temporary file: one input per source piece, stream copy with rescaled
// timestamps where the plan copies, a filter graph (setpts, atempo, volume,
// scale, concat) and libx264/AAC where it encodes. File names are passed as
// "file:" URLs in their own arguments; no shell is involved.

#include "platform/export/ExportPlan.h"
#include "platform/media/MetadataItem.h"

#include <QStringList>

namespace tagmoor::media {

// Arguments after the program name. threads: encoder threads; metadata goes in as
// ffmpeg metadata only for Core Audio format outputs (ISO outputs get it from the box writer).
QStringList ffmpegArguments(const ExportPlan &plan, const ExportRequest &request, const QString &outputPath,
                            int threads, const MetadataItemList &metadata);

// atempo filters whose product is tempo (each factor within 0.5..100).
QStringList atempoChain(double tempo);
// Information-dictionary style names for Core Audio format metadata ("title", "track number"...).
QList<QPair<QString, QString>> cafMetadata(const MetadataItemList &items);

} // namespace tagmoor::media
