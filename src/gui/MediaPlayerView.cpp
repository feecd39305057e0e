/*
 * Plays one local file at a time with a play button, a seek slider and a time label, and for video
 * panes a still picture that gives way to the video. The controls are made once in the
 * constructor, while setSource() discards the player and builds a new one for the next file. The
 * player's signals then drive the controls, and the controls act on whichever player is current.
 */
#include "gui/MediaPlayerView.h"

#include "gui/VideoPoster.h"

#include <QAudioOutput>
#include <QHBoxLayout>
#include <QLabel>
#include <QMediaPlayer>
#include <QPainter>
#include <QSlider>
#include <QStyle>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QStackedWidget>
#include <QVideoWidget>

namespace tagmoor::gui {

namespace {
// Light play and pause glyphs that read on the dark panes.
QIcon glyph(bool pause)
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(235, 232, 230));
    if (pause) {
        p.drawRoundedRect(QRectF(9, 7, 5, 18), 1.5, 1.5);
        p.drawRoundedRect(QRectF(18, 7, 5, 18), 1.5, 1.5);
    } else {
        p.drawPolygon(QPolygonF({QPointF(10, 6), QPointF(25, 16), QPointF(10, 26)}));
    }
    return QIcon(pixmap);
}

// Whole seconds, fractions dropped: 61500 ms gives 1:01. Minutes are not split into hours, so an
// hour reads 60:00.
QString clock(qint64 ms)
{
    const qint64 s = ms / 1000;
    return QString::asprintf("%lld:%02lld", s / 60, s % 60);
}
} // namespace

MediaPlayerView::MediaPlayerView(bool showVideo, QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    // Without video, m_screen, m_poster and m_video stay null, so later code tests for that before
    // using them.
    if (showVideo) {
        // The first picture stands in for the video until it plays.
        m_screen = new QStackedWidget(this);
        m_screen->setMinimumSize(200, 120);
        m_poster = new VideoPoster(m_screen);
        m_video = new QVideoWidget(m_screen);
        m_video->setStyleSheet(QStringLiteral("background: black;"));
        m_screen->addWidget(m_poster);
        m_screen->addWidget(m_video);
        column->addWidget(m_screen, 1);
    }
    auto *bar = new QHBoxLayout();
    bar->setSpacing(6);
    m_play = new QToolButton(this);
    m_play->setIcon(glyph(false));
    m_play->setAutoRaise(true);
    m_play->setEnabled(false);
    m_play->setToolTip(tr("Play or pause"));
    m_position = new QSlider(Qt::Horizontal, this);
    m_position->setEnabled(false);
    m_time = new QLabel(QStringLiteral("0:00 / 0:00"), this);
    m_time->setObjectName(QStringLiteral("playerTime"));
    bar->addWidget(m_play);
    bar->addWidget(m_position, 1);
    bar->addWidget(m_time);
    column->addLayout(bar);

    connect(m_play, &QToolButton::clicked, this, [this] {
        if (!m_player)
            return;
        if (m_player->playbackState() == QMediaPlayer::PlayingState)
            m_player->pause();
        else
            m_player->play();
    });
    // sliderMoved comes from the user's dragging and not from setValue(), so following playback
    // does not seek the player in turn.
    connect(m_position, &QSlider::sliderMoved, this, [this](int value) {
        if (m_player)
            m_player->setPosition(value);
    });
}

MediaPlayerView::~MediaPlayerView()
{
    if (m_player)
        m_player->stop();
}

void MediaPlayerView::setSource(const QString &path)
{
    if (m_player) {
        // The old player's late signals (a status change on its way) must not reach this view.
        disconnect(m_player, nullptr, this, nullptr);
        m_player->pause();
        // deleteLater() keeps both objects alive until control returns to the event loop, which
        // matters if one of the old player's signals led to this call.
        m_player->deleteLater();
        m_audio->deleteLater();
        m_player = nullptr;
        m_audio = nullptr;
    }
    m_play->setEnabled(false);
    m_position->setEnabled(false);
    m_position->setValue(0);
    m_time->setText(QStringLiteral("0:00 / 0:00"));
    if (m_poster) {
        m_poster->showFirstPictureOf(path);
        m_screen->setCurrentWidget(m_poster);
    }
    if (path.isEmpty())
        return;
    m_player = new QMediaPlayer(this);
    m_audio = new QAudioOutput(this);
    m_player->setAudioOutput(m_audio);
    if (m_video)
        m_player->setVideoOutput(m_video);
    // Connected before the source is set at the end, so no early signal is missed. The slider
    // counts milliseconds as int, hence the cap at INT_MAX, about 24.8 days.
    connect(m_player, &QMediaPlayer::durationChanged, this, [this](qint64 ms) {
        m_position->setRange(0, int(std::min<qint64>(ms, INT_MAX)));
        m_position->setEnabled(ms > 0);
        m_play->setEnabled(true);
        updateTime();
    });
    connect(m_player, &QMediaPlayer::positionChanged, this, [this](qint64 ms) {
        // The handle is left alone while the user holds it.
        if (!m_position->isSliderDown())
            m_position->setValue(int(std::min<qint64>(ms, INT_MAX)));
        updateTime();
    });
    connect(m_player, &QMediaPlayer::playbackStateChanged, this, [this](QMediaPlayer::PlaybackState state) {
        m_play->setIcon(glyph(state == QMediaPlayer::PlayingState));
        // Playing shows the video and stopping brings the poster back. A pause changes nothing:
        // pausing midway keeps the video in view, and the pause after loading keeps the poster.
        if (m_screen && state != QMediaPlayer::PausedState)
            m_screen->setCurrentWidget(state == QMediaPlayer::PlayingState ? static_cast<QWidget *>(m_video) : m_poster);
    });
    // Paused once loaded, so that the first picture shows.
    connect(m_player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
        if (status == QMediaPlayer::LoadedMedia && m_video)
            m_player->pause();
    });
    m_player->setSource(QUrl::fromLocalFile(path));
}

void MediaPlayerView::showFile(const QString &path)
{
    // Lets repeated refreshes of the same file leave playback undisturbed. m_shown holds the last
    // path given to this method and starts empty, so an empty path on a new view does nothing.
    if (path == m_shown)
        return;
    m_shown = path;
    setSource(path);
}

void MediaPlayerView::updateTime()
{
    if (m_player)
        m_time->setText(clock(m_player->position()) + QStringLiteral(" / ") + clock(m_player->duration()));
}

} // namespace tagmoor::gui
