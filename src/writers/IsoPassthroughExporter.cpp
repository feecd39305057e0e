/*
 * Runs an export as a chain of steps in which the first failure ends the work with an outcome that
 * carries its reason. run does everything on the calling thread; start queues run on the pool and
 * passes its outcome to the completion.
 */
#include "writers/IsoPassthroughExporter.h"

#include "platform/Log.h"
#include "platform/export/IsoRewriter.h"
#include "writers/SafeFileOps.h"

#include <QFile>
#include <QThreadPool>

namespace tagmoor::writers {

ExportOutcome IsoPassthroughExporter::run(const ExportRequest &request)
{
    using media::ExportStatus;
    if (!media::looksLikeIsoMedia(request.source))
        return {ExportStatus::Failed, QStringLiteral("not an ISO base media file: %1").arg(request.source)};
    if (!ensureParentFolder(request.output))
        return {ExportStatus::Failed, QStringLiteral("cannot create the folder of %1").arg(request.output)};
    // Writing to a temporary file means a rewrite that fails midway does not touch a file already
    // at the output path.
    const QString temporary = makeTemporaryNear(request.output);
    if (temporary.isEmpty())
        return {ExportStatus::Failed, QStringLiteral("cannot create a temporary file for %1").arg(request.output)};
    media::IsoRewriteOptions options;
    options.type = request.type;
    options.metadata = request.metadata;
    const media::IsoRewriteResult result = media::rewriteIsoFile(request.source, temporary, options);
    if (!result.skippedItems.isEmpty())
        qCInfo(lcExport) << "items not written:" << result.skippedItems;
    // The partial file has to go now, since its name is lost on return.
    if (!result.ok) {
        QFile::remove(temporary);
        return {result.cancelled ? ExportStatus::Cancelled : ExportStatus::Failed, result.error};
    }
    QString error;
    if (!commitTemporary(temporary, request.output, &error))
        return {ExportStatus::Failed, error};
    return {ExportStatus::Completed, {}};
}

void IsoPassthroughExporter::start(const ExportRequest &request, Completion completion)
{
    // The request is copied and the completion moved in, because the task can outlive the caller's
    // arguments. The task does not use the exporter object, as run is static.
    QThreadPool::globalInstance()->start([request, completion = std::move(completion)] {
        const ExportOutcome outcome = run(request);
        if (!outcome.completed())
            qCWarning(lcExport) << "export of" << request.source << "failed:" << outcome.error;
        completion(outcome);
    });
}

} // namespace tagmoor::writers
