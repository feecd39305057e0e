#pragma once
// The media view's video batch edit menu: every video tool under the titles
// its command reads (the title of the chosen item is the sender title).

#include "videotools/VideoTool.h"

#include <QMenu>

#include <functional>

namespace tagmoor::gui {

class VideoBatchMenu : public QMenu
{
    Q_OBJECT
public:
    // Called with the tool and the title of the item chosen.
    using Trigger = std::function<void(videotools::VideoTool tool, const QString &senderTitle)>;
    explicit VideoBatchMenu(Trigger trigger, QWidget *parent = nullptr);
};

} // namespace tagmoor::gui
