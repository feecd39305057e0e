#pragma once
// The eight video tools and what one run of a tool is given.

#include "model/IKImageItem.h"
#include "videotools/VideoOutputRules.h"

#include <QList>
#include <QString>

namespace tagmoor {
class FileViewer;
}

namespace tagmoor::videotools {

class VideoExporter;
class VideoMedia;
class GifEncoder;

enum class VideoTool { Convert, Compress, RemoveAudio, ExtractAudio, Gif, Speed, SlowDown, Frames };

// One run: the tool, the title of the menu item that started it, the records
// of the selected rows in row order, and where outputs go.
struct VideoToolRequest {
    VideoTool tool = VideoTool::Convert;
    QString senderTitle;
    QList<IKImageItemPtr> items;
    QString storageFolder;
    ImportRoot importRoot;
};

// The services a run uses; all must outlive the run.
struct VideoToolServices {
    VideoExporter *exporter = nullptr;
    VideoMedia *media = nullptr;
    GifEncoder *gif = nullptr;
    FileViewer *viewer = nullptr;
    // Exports of one run running at the same time; 0: half the processors, at least one.
    int maxConcurrentExports = 0;
};

// Whether the tool processes only records whose extension is in the video table.
bool filtersByVideoTable(VideoTool tool);

} // namespace tagmoor::videotools
