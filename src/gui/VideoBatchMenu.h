#pragma once
// The media view's video batch edit menu: every video tool under the titles
// its command reads (the title of the chosen item is the sender title).

#include <QMenu>

namespace tagmoor::videotools {
class VideoTools;
}

namespace tagmoor::gui {

class VideoBatchMenu : public QMenu
{
    Q_OBJECT
public:
    explicit VideoBatchMenu(videotools::VideoTools &tools, QWidget *parent = nullptr);
};

} // namespace tagmoor::gui
