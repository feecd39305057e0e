#pragma once
// The audio detail pane: information lines, the editable tag fields, the
// artwork well and the player, bound to the core's audio pane state.

#include <QWidget>

class QLabel;

namespace tagmoor {
class AppDelegate;
}

namespace tagmoor::gui {

class InfoGrid;

class MediaPlayerView;
class PaneForm;
class PRDragImageView;

class AudioPaneView : public QWidget
{
    Q_OBJECT
public:
    AudioPaneView(AppDelegate &app, QWidget *parent = nullptr);
    // Shows what the pane state holds now (after ShowAudioViewWithItem).
    void refresh();
    PRDragImageView *artworkWell() const { return m_artwork; }
    PaneForm *form() const { return m_form; }

signals:
    // A field's text was edited by the user.
    void edited();

private:
    AppDelegate &m_app;
    PRDragImageView *m_artwork;
    MediaPlayerView *m_player;
    PaneForm *m_form;
    InfoGrid *m_info = nullptr;
};

} // namespace tagmoor::gui
