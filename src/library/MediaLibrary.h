#pragma once
// The media side of the controller: import runs over the item list, the media
// table's model, the two detail panes with their players, and the list and
// artwork commands. Everything here runs on the main thread; import workers
// hand their records to it and wait, so the item list has one owner.

#include "library/ImportObserver.h"
#include "library/MediaSources.h"
#include "library/MediaTableModel.h"
#include "library/PaneFill.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QThreadPool>
#include <memory>
#include <vector>

class QThread;

namespace tagmoor::library {

class MediaLibrary : public QObject
{
    Q_OBJECT
public:
    using ItemList = std::vector<IKImageItemPtr>;

    // itemList: the controller's item list (localPhotoItemArray), outlives this.
    explicit MediaLibrary(ItemList &itemList, MediaSources sources = MediaSources::system(),
                          QObject *parent = nullptr);
    ~MediaLibrary() override;

    // importMediaItemsThreader: a new worker thread for this run; returns at once.
    void importMediaItemsThreader(const QStringList &paths);
    // The same run on the calling thread (command line, tests).
    void importNow(const QStringList &paths);
    // LoadImportedMediasonMainThread: the media list becomes the item list.
    void LoadImportedMediasonMainThread();
    // Stops the running imports before their next file and waits for them.
    void cancelImports();
    // Asks the running imports to stop before their next file; returns at once.
    void stopImports();
    // Serves the event loop until every running import has ended.
    void waitForImports();
    bool isImporting() const { return !m_runs.empty(); }
    // Files done and found over all running imports (0 of 0 when idle).
    ImportProgress progress() const { return m_progress; }

    // The media table's drop validation: some path has an audio or video
    // extension, or is an existing folder.
    static bool acceptsMediaDrop(const QStringList &paths);

    // RemoveMediaFileAction: removes the records of the selected rows and blanks the video pane.
    void RemoveMediaFileAction(const QList<int> &selectedRows);

    // didClickTableColumn: sorts; the caller then selects row 0.
    void didClickTableColumn(int column) { m_model.sortByColumnClick(column); }
    // tableViewSelectionDidChange with the row selected last (-1 for none).
    PaneKind tableViewSelectionDidChange(int lastSelectedRow);
    void ShowAudioViewWithItem(const IKImageItemPtr &record);
    void ShowVideoViewWithItem(const IKImageItemPtr &record);

    // Reads the record's file (at its filePath, which a move may just have
    // changed) again into the same record: its row, the selection and every
    // other record stay as they are. A pane showing the record is filled
    // again; with keepPaneEdits only its information lines and player follow
    // and the typed texts (and a dropped picture) stay. False, with only the
    // row redrawn, when the path is no readable audio or video file.
    bool reloadRecord(const IKImageItemPtr &record, bool keepPaneEdits = false);

    // NSDragOperationImageViewNoteHandle: a picture file dropped on a pane's
    // artwork well becomes the artwork of every selected record. A file that is
    // no picture changes nothing. Returns whether the artwork was set.
    bool NSDragOperationImageViewNoteHandle(const QStringList &droppedPaths, const QList<int> &selectedRows,
                                            PaneKind well);

    MediaTableModel &model() { return m_model; }
    const AudioPaneState &audioPane() const { return m_audioPane; }
    const VideoPaneState &videoPane() const { return m_videoPane; }
    AudioPaneState &audioPane() { return m_audioPane; }
    VideoPaneState &videoPane() { return m_videoPane; }
    PaneKind shownPane() const { return m_shown; }
    // How many refills ran (one per imported or skipped file, one per removal).
    int refillCount() const { return m_refills; }

signals:
    // After a pane was filled (the controller clears flags and keeps the old values).
    void paneFilled(tagmoor::library::PaneKind pane);
    // The shown pane's information lines changed, nothing else (a scanned row's
    // technical lines arrived after it was shown).
    void paneLinesChanged(tagmoor::library::PaneKind pane);
    void importProgressChanged(int filesDone, int filesFound);
    void importsFinished();
    // bImportLocalFolder / bImportLocalPath (a null path: keep the old one).
    void importLocalFolderChanged(bool folder, const QString &parentPath);
    // The artwork of these records changed.
    void artworkChanged();

private:
    struct Run;
    class HandoffObserver;
    void fileFinished(Run &run, const ImportProgress &progress, IKImageItemPtr record);
    void runEnded(Run *run);
    void updateProgress();
    // A folder scan leaves a video's technical lines out; the first show reads
    // them on a worker, as the single-file import does, and fills them in.
    void readTechnicalLines(const IKImageItemPtr &record);
    void technicalLinesRead(const std::weak_ptr<IKImageItem> &target, const IKImageItemPtr &full);

    ItemList &m_items;
    MediaSources m_sources;
    MediaTableModel m_model;
    AudioPaneState m_audioPane;
    VideoPaneState m_videoPane;
    PanePlayer m_audioPlayer;
    PanePlayer m_videoPlayer;
    PaneKind m_shown = PaneKind::None;
    std::weak_ptr<IKImageItem> m_shownRecord;
    // Scanned video records whose technical lines were not read yet.
    QHash<const IKImageItem *, std::weak_ptr<IKImageItem>> m_scannedVideos;
    QThreadPool m_lineReaders;
    std::vector<std::shared_ptr<Run>> m_runs;
    ImportProgress m_progress;
    int m_refills = 0;
};

} // namespace tagmoor::library
