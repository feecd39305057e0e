/*
 * Runs one export on a worker thread and publishes its state to other threads. The start flag is
 * claimed either by exportAsynchronously(), which launches run(), or by a cancel that comes first,
 * so at most one of them decides how the session ends. Status and progress are atomics, while the
 * error text and the lists are guarded by m_mutex. The separate Finish object carries the end
 * signal and outlives a session destroyed by its own completion.
 */
#include "platform/export/ExportSession.h"

#include "platform/Log.h"
#include "platform/export/ExportPipeline.h"

#include <chrono>

namespace tagmoor::media {

ExportSession::ExportSession(std::shared_ptr<const MediaAsset> asset, QString presetName)
    : m_asset(std::move(asset)), m_preset(std::move(presetName))
{
    // A null asset leaves the path empty, and run() then ends as Failed with a text saying there
    // is no source.
    m_request.sourcePath = m_asset ? m_asset->path() : QString();
}

ExportSession::ExportSession(std::shared_ptr<const MutableComposition> composition, QString presetName)
    : m_preset(std::move(presetName))
{
    m_request.composition = std::move(composition);
}

ExportSession::ExportSession(const QString &sourcePath, QString presetName)
    : m_preset(std::move(presetName))
{
    m_request.sourcePath = sourcePath;
}

ExportSession::~ExportSession()
{
    m_cancel = true;
    if (m_thread.joinable()) {
        // When the completion drops the last reference, this runs on the worker itself. Joining
        // there would deadlock, and destroying a joinable std::thread terminates the program, so
        // the thread is detached.
        if (m_thread.get_id() == std::this_thread::get_id())
            m_thread.detach();
        else
            m_thread.join();
    }
}

void ExportSession::exportAsynchronously(std::function<void()> completion)
{
    if (m_started.exchange(true))
        return;
    m_completion = std::move(completion);
    m_status = ExportStatus::Waiting;
    m_thread = std::thread([this] { run(); });
}

void ExportSession::run()
{
    ExportOutcome outcome;
    if (m_cancel.load()) {
        outcome = {ExportStatus::Cancelled, QStringLiteral("The export was cancelled."), {}, {}};
    } else {
        m_status = ExportStatus::Exporting;
        ExportRequest request = m_request;
        const std::optional<ExportPreset> preset = ExportPreset::named(m_preset);
        // An outcome starts as Failed, so setting the text is enough in the two error branches.
        if (!preset) {
            outcome.error = QStringLiteral("Unknown export preset \"%1\".").arg(m_preset);
        } else if (!request.composition && request.sourcePath.isEmpty()) {
            outcome.error = QStringLiteral("The export has no source.");
        } else {
            request.preset = *preset;
            outcome = runExport(request, m_metadata, m_cancel, [this](double f) { m_progress = float(f); });
        }
    }
    if (outcome.status != ExportStatus::Completed)
        qCWarning(lcExport) << "export to" << m_request.outputPath << "ended with status" << int(outcome.status) << outcome.error;
    {
        std::lock_guard lock(m_mutex);
        m_error = outcome.error;
        m_skipped = outcome.skippedItems;
        m_notes = outcome.notes;
        if (outcome.status == ExportStatus::Completed)
            m_progress = 1.0f;
        // Stored after the texts and lists, so a caller that sees a final status also reads the
        // matching error() and notes().
        m_status = outcome.status;
    }
    // The completion may release the last reference to the session: only locals from here on.
    const std::shared_ptr<Finish> finish = m_finish;
    // A completion often captures the session's shared_ptr. Moving it out of the member breaks
    // that cycle, and the session may then die when this local does.
    const std::function<void()> completion = std::move(m_completion);
    if (completion)
        completion();
    {
        std::lock_guard lock(finish->mutex);
        finish->done = true;
    }
    finish->finished.notify_all();
}

void ExportSession::cancelExport()
{
    m_cancel = true;
    // Claiming the start flag makes a later exportAsynchronously() do nothing. No thread will run,
    // so the end signal is given here; the completion is not called.
    if (!m_started.exchange(true)) {
        {
            std::lock_guard lock(m_mutex);
            m_error = QStringLiteral("The export was cancelled.");
            m_status = ExportStatus::Cancelled;
        }
        {
            std::lock_guard lock(m_finish->mutex);
            m_finish->done = true;
        }
        m_finish->finished.notify_all();
    }
}

bool ExportSession::waitUntilFinished(int msecs) const
{
    std::unique_lock lock(m_finish->mutex);
    // The predicate covers spurious wakeups and an export that ended before the wait. With -1, a
    // session that is neither started nor cancelled keeps the caller blocked.
    auto done = [this] { return m_finish->done; };
    if (msecs < 0) {
        m_finish->finished.wait(lock, done);
        return true;
    }
    return m_finish->finished.wait_for(lock, std::chrono::milliseconds(msecs), done);
}

QString ExportSession::error() const
{
    std::lock_guard lock(m_mutex);
    return m_error;
}

QStringList ExportSession::skippedMetadata() const
{
    std::lock_guard lock(m_mutex);
    return m_skipped;
}

QStringList ExportSession::notes() const
{
    std::lock_guard lock(m_mutex);
    return m_notes;
}

} // namespace tagmoor::media
