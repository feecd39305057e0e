/*
 * Turns a menu command into a background run. Every command ends in start(), which checks the
 * selection and the storage folder, builds the request, announces the run and then gives it to a
 * worker thread. When execute() returns, the worker hops to the main thread to emit finished(), by
 * way of the shell if it still exists. The worker shares ownership of the run, so callers may drop
 * the returned pointer.
 */
#include "videotools/VideoTools.h"

#include "platform/Alerts.h"
#include "platform/Log.h"
#include "platform/MainThread.h"

#include <QPointer>

namespace tagmoor::videotools {

VideoTools::VideoTools(VideoToolsEnvironment environment, QObject *parent)
    : QObject(parent)
    , m_env(std::move(environment))
{
}

std::shared_ptr<VideoToolRun> VideoTools::start(VideoTool tool, const QString &senderTitle)
{
    // The environment's callbacks may be unset: no selection callback counts as an empty
    // selection, and no storage callback as a missing folder.
    const QList<IKImageItemPtr> items = m_env.selectedItems ? m_env.selectedItems() : QList<IKImageItemPtr>();
    if (items.isEmpty()) {
        if (m_env.alerts)
            m_env.alerts->fail(kNoSelectionTitle, kNoSelectionText);
        return nullptr;
    }
    VideoToolRequest request;
    request.tool = tool;
    request.senderTitle = senderTitle;
    request.items = items;
    request.storageFolder = m_env.storageFolder ? m_env.storageFolder() : QString();
    if (request.storageFolder.isEmpty()) {
        // Outputs would land in the file-system root.
        qCWarning(lcVideoTools) << "no storage folder: the video tool does not run";
        return nullptr;
    }
    request.importRoot = m_env.importRoot ? m_env.importRoot() : ImportRoot{};
    auto run = std::make_shared<VideoToolRun>(std::move(request), m_env.services);
    // Set before the worker starts, since toViewer() reads it there and drops its step when it is
    // null.
    run->m_shell = this;
    // Emitted ahead of startWorker(), so a directly connected slot can attach to the run's signals
    // before the first of them is sent.
    emit runStarted(run.get());
    // The shell may be gone when a run ends (its window closed): the run still reports finished.
    QPointer<VideoTools> self(this);
    MainThread::startWorker([self, run] {
        run->execute();
        // The worker blocks until this has run, which keeps the captured references to its own
        // variables valid. The shell is tested on the main thread, right before it is used.
        MainThread::runAndWait([&self, &run] {
            if (self)
                self->BatchVideosItemCompleteToMainThread(run.get());
            else
                emit run->finished();
        });
    });
    return run;
}

void VideoTools::BatchVideosItemCompleteToMainThread(VideoToolRun *run)
{
    qCDebug(lcVideoTools) << "video tool run ended:" << run->processedCount() << "processed";
    emit run->finished();
}

std::shared_ptr<VideoToolRun> VideoTools::ConvertSelectedMediaFileFormatAction(const QString &senderTitle)
{
    return start(VideoTool::Convert, senderTitle);
}
std::shared_ptr<VideoToolRun> VideoTools::CompressSelectedMediaFileAction(const QString &senderTitle)
{
    return start(VideoTool::Compress, senderTitle);
}
std::shared_ptr<VideoToolRun> VideoTools::removeSoundFromMediaFileFormatAction(const QString &senderTitle)
{
    return start(VideoTool::RemoveAudio, senderTitle);
}
std::shared_ptr<VideoToolRun> VideoTools::ExtractSelectedMediaFileAction(const QString &senderTitle)
{
    return start(VideoTool::ExtractAudio, senderTitle);
}
std::shared_ptr<VideoToolRun> VideoTools::ConvertSelectedMediaFileToGIFAction(const QString &senderTitle)
{
    return start(VideoTool::Gif, senderTitle);
}
std::shared_ptr<VideoToolRun> VideoTools::SpeedSelectedMediaFileFormatAction(const QString &senderTitle)
{
    return start(VideoTool::Speed, senderTitle);
}
std::shared_ptr<VideoToolRun> VideoTools::SlowDownVideoMediaFileFormatAction(const QString &senderTitle)
{
    return start(VideoTool::SlowDown, senderTitle);
}
std::shared_ptr<VideoToolRun> VideoTools::ExtractImagesSelectedMediaFileAction(const QString &senderTitle)
{
    return start(VideoTool::Frames, senderTitle);
}

} // namespace tagmoor::videotools
