#include "gui/VideoBatchMenu.h"

#include "videotools/VideoToolTitles.h"
#include "videotools/VideoTools.h"

namespace tagmoor::gui {

namespace {

using videotools::VideoTool;
using videotools::VideoTools;

void addItems(QMenu *menu, VideoTools &tools, VideoTool tool, const QStringList &titles)
{
    for (const QString &title : titles) {
        QAction *action = menu->addAction(title);
        QObject::connect(action, &QAction::triggered, &tools, [&tools, tool, action] {
            tools.start(tool, action->text());
        });
    }
}

} // namespace

VideoBatchMenu::VideoBatchMenu(VideoTools &tools, QWidget *parent)
    : QMenu(tr("Video tools"), parent)
{
    addItems(addMenu(tr("Convert format")), tools, VideoTool::Convert, videotools::conversionTitles());
    addItems(addMenu(tr("Compress")), tools, VideoTool::Compress, videotools::compressionTitles());
    addItems(this, tools, VideoTool::RemoveAudio, {tr("Remove sound")});
    addItems(this, tools, VideoTool::ExtractAudio, {tr("Extract sound to M4A")});
    addSeparator();
    addItems(this, tools, VideoTool::Gif, {tr("Make animated GIF")});
    addItems(addMenu(tr("Change speed")), tools, VideoTool::Speed, videotools::speedTitles());
    addItems(addMenu(tr("Slow down")), tools, VideoTool::SlowDown, videotools::slowDownTitles());
    addItems(addMenu(tr("Extract pictures")), tools, VideoTool::Frames, videotools::frameIntervalTitles());
}

} // namespace tagmoor::gui
