// The controller's field copies of media files: the batch layer plans and
// writes over the records of the rows; the controller reveals the outputs.
#include "app/AppDelegate.h"

namespace tagmoor {

namespace {

// Copies one field of a media file to another place, such as title to name or camera date to file
// dates, by handing the records of the selected rows to the batch layer. Preview and run build the
// same context and plan, but only the run writes and reveals outputs. The context keeps a pointer
// to the file dates service, which must outlive it, and gets an import root only if a folder was
// imported.
batch::FieldCopyContext copyContext(const QString &storage, const ImportState &import, FileDates &dates)
{
    batch::FieldCopyContext context;
    context.storageFolder = storage;
    context.dates = &dates;
    if (import.bImportLocalFolder)
        context.importRoot = import.bImportLocalPath;
    return context;
}

} // namespace

// Without a storage folder there is nowhere to write, so the preview is empty, just as the run is.
QList<batch::FieldCopyStep> AppDelegate::previewMediaCopy(batch::MediaCopy copy, const QList<int> &selectedRows) const
{
    if (storagelocation().isEmpty())
        return {};
    return batch::planMediaCopy(copy, recordsAt(selectedRows), copyContext(storagelocation(), m_import, m_services.fileDates));
}

QList<batch::FieldCopyStep> AppDelegate::runMediaCopy(batch::MediaCopy copy, const QList<int> &selectedRows)
{
    if (storagelocation().isEmpty())
        return {};
    const batch::FieldCopyContext context = copyContext(storagelocation(), m_import, m_services.fileDates);
    // The plan is made afresh from the current rows, not taken from an earlier preview. The run
    // then marks in these steps which were written.
    QList<batch::FieldCopyStep> steps = batch::planMediaCopy(copy, recordsAt(selectedRows), context);
    batch::runMediaCopy(copy, steps, context);
    // Steps that were not written are returned to the caller but not revealed.
    for (const batch::FieldCopyStep &step : std::as_const(steps))
        if (step.written)
            m_services.fileViewer.revealFile(step.output, context.storageFolder);
    return steps;
}

void AppDelegate::CopyvideoTitletoFileNameAction(const QList<int> &selectedRows)
{
    runMediaCopy(batch::MediaCopy::TitleToName, selectedRows);
}

void AppDelegate::CopyvideofilenametoTitleAction(const QList<int> &selectedRows)
{
    runMediaCopy(batch::MediaCopy::NameToTitle, selectedRows);
}

void AppDelegate::ClickCopyVideoExifDateToCreateDateAction(const QList<int> &selectedRows)
{
    runMediaCopy(batch::MediaCopy::CameraDateToFileDates, selectedRows);
}

void AppDelegate::ClickCopyVideoCreatedDateToCameraDateAction(const QList<int> &selectedRows)
{
    runMediaCopy(batch::MediaCopy::CreatedDateToCameraDate, selectedRows);
}

} // namespace tagmoor
