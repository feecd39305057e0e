#pragma once
// A pane's media player: the video picture (video panes) and a control bar
// with play/pause, position and time. A new file replaces the player; a file
// that cannot be played leaves an empty player.

#include <QWidget>

class QAudioOutput;
class QLabel;
class QMediaPlayer;
class QSlider;
class QStackedWidget;
class QToolButton;
class QVideoWidget;

namespace tagmoor::gui {

class VideoPoster;

class MediaPlayerView : public QWidget
{
    Q_OBJECT
public:
    explicit MediaPlayerView(bool showVideo, QWidget *parent = nullptr);
    ~MediaPlayerView() override;

    // Pauses the current player and attaches a new one for path (empty: none).
    void setSource(const QString &path);
    // setSource(path) unless path is the file already shown.
    void showFile(const QString &path);
    QMediaPlayer *player() const { return m_player; }
    // Video panes: the still shown until the video plays (null for audio).
    VideoPoster *poster() const { return m_poster; }

private:
    void updateTime();

    QMediaPlayer *m_player = nullptr;
    QAudioOutput *m_audio = nullptr;
    QStackedWidget *m_screen = nullptr; // video panes: the poster, then the video
    VideoPoster *m_poster = nullptr;
    QVideoWidget *m_video = nullptr;
    QToolButton *m_play;
    QSlider *m_position;
    QLabel *m_time;
    QString m_shown;
};

} // namespace tagmoor::gui
