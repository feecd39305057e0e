#pragma once
// Runs one export to the end on the calling thread: plan, copy or encode into
// a temporary file beside the output, rebuild the movie box with the metadata
// list, rename into place. A failed or cancelled export leaves no file behind.

#include "platform/export/ExportPlan.h"
#include "platform/media/MetadataItem.h"

#include <QStringList>
#include <atomic>
#include <functional>

namespace tagmoor::media {

struct ExportOutcome {
    ExportStatus status = ExportStatus::Failed;
    QString error;
    QStringList skippedItems;  // metadata items the output type had no place for
    QStringList notes;         // source metadata the output could not carry, for the user
};

ExportOutcome runExport(const ExportRequest &request, const MetadataItemList &metadata, const std::atomic_bool &cancel,
                        const std::function<void(double)> &progress);

} // namespace tagmoor::media
