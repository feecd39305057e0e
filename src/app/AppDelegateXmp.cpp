// The controller's XMP sidecar import: the batch layer plans and writes; the
// controller supplies the file dates service.
#include "app/AppDelegate.h"

#include "batch/VerifiedSidecarWriter.h"

namespace tagmoor {

QList<batch::XmpImportEntry> AppDelegate::previewXmpImport(const QStringList &chosenPaths) const
{
    return batch::planXmpImport(chosenPaths);
}

QList<batch::XmpImportEntry> AppDelegate::ScnXmpPhotosItemThreader(
    const QStringList &chosenPaths, const std::function<void(const batch::XmpImportEntry &)> &report)
{
    QList<batch::XmpImportEntry> entries = batch::planXmpImport(chosenPaths);
    batch::VerifiedSidecarWriter writer(m_services.fileDates);
    batch::runXmpImport(entries, writer, report);
    return entries;
}

} // namespace tagmoor
