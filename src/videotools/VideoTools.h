#pragma once
// The command shell of the video tools: each command checks the selection,
// shows the empty-selection alert or starts one worker thread for the run,
// and hands the end of the run to the main thread.

#include "videotools/VideoToolRun.h"

#include <QObject>
#include <functional>
#include <memory>

namespace tagmoor {
class Alerts;
}

namespace tagmoor::videotools {

inline const QString kNoSelectionTitle = QStringLiteral("No Item has been selected");
inline const QString kNoSelectionText = QStringLiteral("Please select at least one item to process.");

// Where the shell gets the selection and the output places from.
struct VideoToolsEnvironment {
    // Records of the selected media-table rows, in row order.
    std::function<QList<IKImageItemPtr>()> selectedItems;
    std::function<QString()> storageFolder;
    std::function<ImportRoot()> importRoot;
    Alerts *alerts = nullptr;
    VideoToolServices services;
};

class VideoTools : public QObject
{
    Q_OBJECT
public:
    explicit VideoTools(VideoToolsEnvironment environment, QObject *parent = nullptr);

    // The commands, by the title of the menu item that sent them. Each returns
    // the started run, or null when the alert was shown instead (or, logged,
    // when there is no storage folder).
    std::shared_ptr<VideoToolRun> ConvertSelectedMediaFileFormatAction(const QString &senderTitle);
    std::shared_ptr<VideoToolRun> CompressSelectedMediaFileAction(const QString &senderTitle);
    std::shared_ptr<VideoToolRun> removeSoundFromMediaFileFormatAction(const QString &senderTitle = {});
    std::shared_ptr<VideoToolRun> ExtractSelectedMediaFileAction(const QString &senderTitle = {});
    std::shared_ptr<VideoToolRun> ConvertSelectedMediaFileToGIFAction(const QString &senderTitle = {});
    std::shared_ptr<VideoToolRun> SpeedSelectedMediaFileFormatAction(const QString &senderTitle);
    std::shared_ptr<VideoToolRun> SlowDownVideoMediaFileFormatAction(const QString &senderTitle);
    std::shared_ptr<VideoToolRun> ExtractImagesSelectedMediaFileAction(const QString &senderTitle);

    // Any tool by kind (main thread).
    std::shared_ptr<VideoToolRun> start(VideoTool tool, const QString &senderTitle);

    // The end-of-work call of every run, on the main thread: the run reports finished.
    void BatchVideosItemCompleteToMainThread(VideoToolRun *run);

signals:
    // A run was started (its worker is running); it reports its own progress and end.
    void runStarted(tagmoor::videotools::VideoToolRun *run);

private:
    VideoToolsEnvironment m_env;
};

} // namespace tagmoor::videotools
