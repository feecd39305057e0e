#pragma once
// The video detail pane: the player, artwork well and map area, the
// information and technical lines, and the editable metadata fields, bound to
// the core's video pane state.

#include <QWidget>

class QLabel;

namespace tagmoor {
class AppDelegate;
}

namespace tagmoor::gui {

class InfoGrid;
class MapArea;
class MediaPlayerView;
class PaneForm;
class PRDragImageView;

class VideoPaneView : public QWidget
{
    Q_OBJECT
public:
    VideoPaneView(AppDelegate &app, QWidget *parent = nullptr);
    void refresh();
    // Only the information and technical lines (the form keeps what is typed).
    void refreshLines();
    PRDragImageView *artworkWell() const { return m_artwork; }
    MapArea *mapArea() const { return m_map; }
    PaneForm *form() const { return m_form; }

signals:
    // A field's text was edited by the user.
    void edited();

private:
    AppDelegate &m_app;
    MediaPlayerView *m_player;
    PRDragImageView *m_artwork;
    MapArea *m_map;
    PaneForm *m_form;
    InfoGrid *m_info = nullptr;
};

} // namespace tagmoor::gui
