#pragma once
// The media side of the main window: import and remove buttons, import
// progress, the media table and the audio and video detail panes.

#include "app/Command.h"

#include <QUrl>
#include <QWidget>

class QLabel;
class QProgressBar;
class QStackedWidget;
class QTimer;
class QToolButton;

namespace tagmoor {
class AppDelegate;
}
namespace tagmoor::library {
class ThumbnailCache;
}

namespace tagmoor::gui {

class AudioPaneView;
class PRDragTableView;
class VideoPaneView;

class MediaView : public QWidget
{
    Q_OBJECT
public:
    explicit MediaView(AppDelegate &app, QWidget *parent = nullptr);
    ~MediaView() override;
    PRDragTableView *table() const { return m_table; }
    // Shows or hides the marker of unsaved edits (after an edit, a fill or a save).
    void refreshEditMarker();
    QLabel *editMarker() const { return m_editMarker; }
    // The table's selection and size, for the commands.
    CommandContext context() const;
    // Shows what the panes' state holds (after a command settled the edits).
    void refreshPanes();

signals:
    // A short report for the window's status bar (a video tool run ended).
    void statusMessage(const QString &message);

private:
    void selectionChanged();
    // Selects rows again without asking (the user kept the edited rows).
    void reselect(const QList<int> &rows);
    void removeSelectedRows();
    void paneFilled(int pane);
    void artworkDropped(const QList<QUrl> &urls, int pane);
    void progressChanged(int done, int found);

    AppDelegate &m_app;
    library::ThumbnailCache *m_thumbnails;
    PRDragTableView *m_table;
    QStackedWidget *m_panes;
    AudioPaneView *m_audio;
    VideoPaneView *m_video;
    QWidget *m_emptyPane;
    QProgressBar *m_progress;
    QToolButton *m_remove;
    QToolButton *m_stop;
    QLabel *m_editMarker;
    bool m_reselecting = false;
    QTimer *m_repaint;
};

} // namespace tagmoor::gui
