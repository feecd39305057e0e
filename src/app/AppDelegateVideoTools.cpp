// The controller's video-tool commands: each forwards to the tools' shell,
// which reads the records of the given rows, the storage folder and the
// import root from the controller when the run starts.
#include "app/AppDelegate.h"

#include "videotools/StandardVideoServices.h"
#include "videotools/VideoToolRun.h"
#include "videotools/VideoTools.h"

#include <QEventLoop>
#include <QTimer>

namespace tagmoor {

using videotools::VideoTool;
using videotools::VideoToolRun;

namespace {

// Runs still going when a controller ends keep using the services until they
// end, so they live for the whole process.
videotools::StandardVideoServices &standardVideoServices()
{
    // Created on first use and deliberately not deleted, so no destructor runs at process exit
    // while a worker may still be using the services. The initialisation of a function-local
    // static is thread-safe in C++.
    static auto *services = new videotools::StandardVideoServices;
    return *services;
}

} // namespace

// Builds the tools' environment from callbacks, not copied values, so the storage folder and
// import root are read when the tools ask for them. Must run before runVideoTool, which uses
// m_videoTools without a null test.
void AppDelegate::setUpVideoTools()
{
    videotools::VideoToolsEnvironment env;
    // m_videoToolRows is filled just for the duration of the call in runVideoTool. Asked at any
    // other time, this callback looks up an empty row list.
    env.selectedItems = [this] { return recordsAt(m_videoToolRows); };
    env.storageFolder = [this] { return storagelocation(); };
    env.importRoot = [this] { return videotools::ImportRoot{m_import.bImportLocalFolder, m_import.bImportLocalPath}; };
    env.alerts = &m_services.alerts;
    env.services = standardVideoServices().services(&m_services.fileViewer);
    m_videoTools = std::make_unique<videotools::VideoTools>(std::move(env));
    QObject::connect(m_videoTools.get(), &videotools::VideoTools::runStarted, m_videoTools.get(),
                     [this](VideoToolRun *run) {
                         // The list holds weak pointers, so listing a run does not keep it alive.
                         // Entries whose run is already gone are dropped here, before the new one
                         // is added.
                         m_videoToolRuns.removeIf([](const std::weak_ptr<VideoToolRun> &r) { return r.expired(); });
                         // weak_from_this gives a usable pointer only if a shared_ptr already owns
                         // the run when runStarted is emitted. Otherwise the entry would be
                         // expired from the beginning and the run would not count as running.
                         m_videoToolRuns.append(run->weak_from_this());
                         // A run is listed until it has ended (its finished signal, on this thread).
                         QObject::connect(run, &VideoToolRun::finished, m_videoTools.get(), [this, run] {
                             m_videoToolRuns.removeIf([run](const std::weak_ptr<VideoToolRun> &r) {
                                 // The captured raw pointer is compared and not dereferenced.
                                 // Removing the entry here makes videoToolRunning stop counting
                                 // the run even if a caller still holds its shared_ptr. Expired
                                 // entries go in the same pass.
                                 const std::shared_ptr<VideoToolRun> listed = r.lock();
                                 return !listed || listed.get() == run;
                             });
                         });
                     });
}

// Asks each listed run to stop but does not wait for it. Entries leave the list when their
// finished signal arrives, so a caller that needs the runs to be over follows this with
// waitForVideoToolRuns.
void AppDelegate::cancelVideoToolRuns()
{
    // std::as_const keeps the range-for from detaching the shared QList. The lock in the loop body
    // holds each run alive while cancel is called on it.
    for (const std::weak_ptr<VideoToolRun> &weak : std::as_const(m_videoToolRuns))
        if (const std::shared_ptr<VideoToolRun> run = weak.lock())
            run->cancel();
}

// True while at least one listed run still exists. An expired entry does not count, so the answer
// does not depend on the list having been pruned.
bool AppDelegate::videoToolRunning() const
{
    for (const std::weak_ptr<VideoToolRun> &weak : m_videoToolRuns)
        if (!weak.expired())
            return true;
    return false;
}

// Returns once no run is listed, with no upper time limit. Other events are handled during the
// wait, so slots can run in the meantime, and a run started by one of them prolongs it.
void AppDelegate::waitForVideoToolRuns()
{
    // A run ends on this thread (its worker hands the end over and waits), so
    // the loop is served rather than blocked.
    QEventLoop loop;
    QTimer tick;
    // The list is polled every 10 ms. If the last run ends 23 ms after the start, the loop quits
    // at about the 30 ms tick.
    tick.setInterval(10);
    QObject::connect(&tick, &QTimer::timeout, &loop, [this, &loop] {
        if (!videoToolRunning())
            loop.quit();
    });
    tick.start();
    // Tested before entering the loop so that a call with nothing running returns at once and
    // serves no events.
    if (videoToolRunning())
        loop.exec();
}

// Common path of the tool commands: it lends the rows to the selectedItems callback, calls the
// chosen member function, and takes the rows back. For rows 2 and 5, the callback returns the
// records at 2 and 5 during that call.
std::shared_ptr<VideoToolRun> AppDelegate::runVideoTool(VideoToolCommand command, const QList<int> &selectedRows,
                                                        const QString &senderTitle)
{
    // The shell reads the selection while it starts the run, on this thread.
    m_videoToolRows = selectedRows;
    std::shared_ptr<VideoToolRun> run = (m_videoTools.get()->*command)(senderTitle);
    // Cleared so that a later request for the selection cannot pick up the rows of an earlier
    // command.
    m_videoToolRows.clear();
    return run;
}

// This command and the seven after it differ just in the member pointer they pass to runVideoTool.
// The senderTitle goes through unchanged.
std::shared_ptr<VideoToolRun> AppDelegate::ConvertSelectedMediaFileFormatAction(const QList<int> &selectedRows,
                                                                                const QString &senderTitle)
{
    return runVideoTool(&videotools::VideoTools::ConvertSelectedMediaFileFormatAction, selectedRows, senderTitle);
}

std::shared_ptr<VideoToolRun> AppDelegate::CompressSelectedMediaFileAction(const QList<int> &selectedRows,
                                                                           const QString &senderTitle)
{
    return runVideoTool(&videotools::VideoTools::CompressSelectedMediaFileAction, selectedRows, senderTitle);
}

std::shared_ptr<VideoToolRun> AppDelegate::removeSoundFromMediaFileFormatAction(const QList<int> &selectedRows,
                                                                                const QString &senderTitle)
{
    return runVideoTool(&videotools::VideoTools::removeSoundFromMediaFileFormatAction, selectedRows, senderTitle);
}

std::shared_ptr<VideoToolRun> AppDelegate::ExtractSelectedMediaFileAction(const QList<int> &selectedRows,
                                                                          const QString &senderTitle)
{
    return runVideoTool(&videotools::VideoTools::ExtractSelectedMediaFileAction, selectedRows, senderTitle);
}

std::shared_ptr<VideoToolRun> AppDelegate::ConvertSelectedMediaFileToGIFAction(const QList<int> &selectedRows,
                                                                               const QString &senderTitle)
{
    return runVideoTool(&videotools::VideoTools::ConvertSelectedMediaFileToGIFAction, selectedRows, senderTitle);
}

std::shared_ptr<VideoToolRun> AppDelegate::SpeedSelectedMediaFileFormatAction(const QList<int> &selectedRows,
                                                                              const QString &senderTitle)
{
    return runVideoTool(&videotools::VideoTools::SpeedSelectedMediaFileFormatAction, selectedRows, senderTitle);
}

std::shared_ptr<VideoToolRun> AppDelegate::SlowDownVideoMediaFileFormatAction(const QList<int> &selectedRows,
                                                                              const QString &senderTitle)
{
    return runVideoTool(&videotools::VideoTools::SlowDownVideoMediaFileFormatAction, selectedRows, senderTitle);
}

std::shared_ptr<VideoToolRun> AppDelegate::ExtractImagesSelectedMediaFileAction(const QList<int> &selectedRows,
                                                                                const QString &senderTitle)
{
    return runVideoTool(&videotools::VideoTools::ExtractImagesSelectedMediaFileAction, selectedRows, senderTitle);
}

// Maps the enum to the matching command, for callers that hold the tool as a value. The names do
// not line up everywhere: ExtractAudio leads to ExtractSelectedMediaFileAction, while Frames leads
// to ExtractImagesSelectedMediaFileAction.
std::shared_ptr<VideoToolRun> AppDelegate::startVideoTool(VideoTool tool, const QList<int> &selectedRows,
                                                          const QString &senderTitle)
{
    // There is no default label, so a compiler with switch warnings on can point out a newly added
    // tool that has no case.
    switch (tool) {
    case VideoTool::Convert: return ConvertSelectedMediaFileFormatAction(selectedRows, senderTitle);
    case VideoTool::Compress: return CompressSelectedMediaFileAction(selectedRows, senderTitle);
    case VideoTool::RemoveAudio: return removeSoundFromMediaFileFormatAction(selectedRows, senderTitle);
    case VideoTool::ExtractAudio: return ExtractSelectedMediaFileAction(selectedRows, senderTitle);
    case VideoTool::Gif: return ConvertSelectedMediaFileToGIFAction(selectedRows, senderTitle);
    case VideoTool::Speed: return SpeedSelectedMediaFileFormatAction(selectedRows, senderTitle);
    case VideoTool::SlowDown: return SlowDownVideoMediaFileFormatAction(selectedRows, senderTitle);
    case VideoTool::Frames: return ExtractImagesSelectedMediaFileAction(selectedRows, senderTitle);
    }
    // Reached for a value outside the listed tools; no run is started then.
    return nullptr;
}

} // namespace tagmoor
