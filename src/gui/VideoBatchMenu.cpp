/*
 * Builds a menu in which each item reports its tool and its own title to one callback. Tools with
 * a list of choices get a submenu, the others a single item.
 */
#include "gui/VideoBatchMenu.h"

#include "videotools/VideoToolTitles.h"

namespace tagmoor::gui {

namespace {

using videotools::VideoTool;

// Adds one action per title, each holding its own copy of the callback, so the caller's may go out
// of scope. The title is read from the action when it is chosen, which means that changing an
// action's text also changes what the callback receives.
void addItems(QMenu *menu, const VideoBatchMenu::Trigger &trigger, VideoTool tool, const QStringList &titles)
{
    for (const QString &title : titles) {
        QAction *action = menu->addAction(title);
        QObject::connect(action, &QAction::triggered, action,
                         [trigger, tool, action] { trigger(tool, action->text()); });
    }
}

} // namespace

VideoBatchMenu::VideoBatchMenu(Trigger trigger, QWidget *parent)
    : QMenu(tr("Video tools"), parent)
{
    addItems(addMenu(tr("Convert format")), trigger, VideoTool::Convert, videotools::conversionTitles());
    addItems(addMenu(tr("Compress")), trigger, VideoTool::Compress, videotools::compressionTitles());
    addItems(this, trigger, VideoTool::RemoveAudio, {tr("Remove sound")});
    addItems(this, trigger, VideoTool::ExtractAudio, {tr("Extract sound to M4A")});
    addSeparator();
    addItems(this, trigger, VideoTool::Gif, {tr("Make animated GIF")});
    addItems(addMenu(tr("Change speed")), trigger, VideoTool::Speed, videotools::speedTitles());
    addItems(addMenu(tr("Slow down")), trigger, VideoTool::SlowDown, videotools::slowDownTitles());
    addItems(addMenu(tr("Extract pictures")), trigger, VideoTool::Frames, videotools::frameIntervalTitles());
}

} // namespace tagmoor::gui
