#include "writers/SessionExporter.h"

#include "platform/Log.h"
#include "platform/export/ExportSession.h"
#include "platform/export/TemporaryOutput.h"
#include "writers/OutputCheck.h"
#include "writers/SafeFileOps.h"

#include <QFile>
#include <QFileInfo>

namespace tagmoor::writers {

QString failureReason(const ExportOutcome &outcome)
{
    if (!outcome.error.isEmpty())
        return outcome.error;
    return outcome.status == media::ExportStatus::Cancelled ? QStringLiteral("the export was cancelled")
                                                            : QStringLiteral("the export failed");
}

SessionExporter::~SessionExporter()
{
    // The sessions are taken out under the lock but awaited without it, since their completions
    // need m_mutex in finished() and would otherwise block for good. finished() then finds no
    // entry, and this local set keeps the sessions alive.
    std::set<std::shared_ptr<media::ExportSession>> running;
    {
        QMutexLocker lock(&m_mutex);
        running.swap(m_running);
    }
    for (const auto &session : running)
        session->waitUntilFinished();
    running.clear();
    purgeFinished();
}

void SessionExporter::finished(media::ExportSession *session)
{
    // The session's thread still runs after its completion returns: it is
    // destroyed later, from another thread, which joins it.
    QMutexLocker lock(&m_mutex);
    for (auto it = m_running.begin(); it != m_running.end(); ++it) {
        if (it->get() == session) {
            // The new reference is made before the old one is erased, so the session is not
            // destroyed here on its own thread.
            m_finished.push_back(*it);
            m_running.erase(it);
            break;
        }
    }
}

void SessionExporter::purgeFinished()
{
    // Swapping first means that joining a thread does not hold up other completions waiting for
    // the lock.
    std::vector<std::shared_ptr<media::ExportSession>> done;
    {
        QMutexLocker lock(&m_mutex);
        done.swap(m_finished);
    }
    done.clear();
}

void SessionExporter::start(const ExportRequest &request, Completion completion)
{
    purgeFinished();
    if (!ensureParentFolder(request.output)) {
        completion({media::ExportStatus::Failed, QStringLiteral("cannot create the folder of %1").arg(request.output), {}});
        return;
    }
    // A temporary name, listed while it lives: a run stopped before the exchange (the
    // new file under it) or after it (the earlier output under it) leaves nothing behind.
    const QString part = media::reserveTemporaryName(QFileInfo(request.output).absolutePath());
    if (part.isEmpty()) {
        completion({media::ExportStatus::Failed, QStringLiteral("no temporary name is free beside %1").arg(request.output), {}});
        return;
    }
    auto session = std::make_shared<media::ExportSession>(request.source, media::kPresetPassthrough);
    session->setOutputPath(part);
    session->setOutputFileType(request.type);
    session->setMetadata(request.metadata);
    session->setKeepsSourceBrands(true); // a metadata write keeps the file's own brands
    session->setKeepsXmp(request.keepXmp);
    {
        QMutexLocker lock(&m_mutex);
        m_running.insert(session);
    }
    media::ExportSession *raw = session.get();
    session->exportAsynchronously([this, raw, part, request, completion = std::move(completion)] {
        ExportOutcome outcome{raw->status(), raw->error(), raw->notes()};
        if (!raw->skippedMetadata().isEmpty())
            qCInfo(lcExport) << "items not written to" << request.output << raw->skippedMetadata();
        if (outcome.completed()) {
            if (const auto mismatch = outputMismatch(request.source, part))
                outcome = {media::ExportStatus::Failed, *mismatch, {}};
        }
        if (outcome.completed()) {
            // The source stays: the earlier output is replaced without waiting for the disk.
            if (!putOutputInPlace(part, request.output)) {
                QFile::remove(part);
                outcome = {media::ExportStatus::Failed, QStringLiteral("cannot move the export into place"), {}};
            }
        } else {
            QFile::remove(part);
            qCWarning(lcExport) << "export of" << request.source << "ended:" << outcome.error;
        }
        media::forgetTemporary(part);
        completion(outcome);
        finished(raw);
    });
}

} // namespace tagmoor::writers
