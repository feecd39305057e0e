/*
 * Runs imports on worker threads and brings each finished record to the main thread, where it
 * joins the item list and the table is refilled. Workers block in the hand-off, so the main thread
 * must keep serving events while a run is active, also during teardown. Showing a record fills a
 * pane and attaches its player. A video met by a folder scan then has its file read once more on a
 * separate pool, and the result is posted back and merged if the record still exists.
 */
#include "library/MediaLibrary.h"

#include <algorithm>

#include "library/MediaImporter.h"
#include "library/StreamDescriber.h"
#include "model/FileTypes.h"
#include "platform/MainThread.h"
#include "platform/NativeFile.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QImageReader>
#include <QThread>

namespace tagmoor::library {

// One import run: its importer, its progress and (for a worker run) its thread.
struct MediaLibrary::Run {
    // Declared before the importer, which holds a reference to it: members are destroyed in
    // reverse order, so the importer goes first.
    std::unique_ptr<HandoffObserver> observer;
    std::unique_ptr<MediaImporter> importer;
    ImportProgress progress;
    QPointer<QThread> thread;
};

// Hands every call of a worker run to the main thread and waits for it
// (directly when the run is on the main thread already).
class MediaLibrary::HandoffObserver : public ImportObserver
{
public:
    HandoffObserver(MediaLibrary *library, Run *run) : m_library(library), m_run(run) {}

    void fileFinished(const ImportProgress &progress, IKImageItemPtr record) override
    {
        // Capturing by reference works because the call returns only after the lambda has run. The
        // library pointer is tested inside it, on the thread that owns the library, so it can't go
        // away between test and use.
        MainThread::runAndWait([&] {
            if (m_library)
                m_library->fileFinished(*m_run, progress, std::move(record));
        });
    }
    void filesFinished(std::vector<FinishedFile> files) override
    {
        // One crossing serves the whole batch. fileFinished emits signals, so the pointer is
        // tested again before each file.
        MainThread::runAndWait([&] {
            for (FinishedFile &file : files)
                if (m_library)
                    m_library->fileFinished(*m_run, file.progress, std::move(file.record));
        });
    }
    void importLocalFolderChanged(bool folder, const QString &parentPath) override
    {
        MainThread::runAndWait([&] {
            if (m_library)
                emit m_library->importLocalFolderChanged(folder, parentPath);
        });
    }

private:
    QPointer<MediaLibrary> m_library;
    // Plain pointer, because the run owns this observer; a shared one would form a cycle and
    // neither would be freed.
    Run *m_run;
};

MediaLibrary::MediaLibrary(ItemList &itemList, MediaSources sources, QObject *parent)
    : QObject(parent)
    , m_items(itemList)
    , m_sources(std::move(sources))
    , m_audioPlayer(assetDurationSeconds)
    , m_videoPlayer(assetDurationSeconds)
{
    // With one thread, the rereads of shown videos run one after another.
    m_lineReaders.setMaxThreadCount(1);
}

MediaLibrary::~MediaLibrary()
{
    // Imports end first, while the event loop can still answer workers blocked in a hand-off. Then
    // queued rereads are dropped and a running one is awaited; its posted result finds a cleared
    // QPointer and does nothing.
    cancelImports();
    m_lineReaders.clear();
    m_lineReaders.waitForDone();
}

void MediaLibrary::importMediaItemsThreader(const QStringList &paths)
{
    auto run = std::make_shared<Run>();
    run->observer = std::make_unique<HandoffObserver>(this, run.get());
    run->importer = std::make_unique<MediaImporter>(*run->observer, m_sources);
    m_runs.push_back(run);
    MediaImporter *importer = run->importer.get();
    // The worker keeps the run alive until its last hand-off has returned.
    QThread *thread = MainThread::startWorker([run, importer, paths] { importer->importMediaItemsThreader(paths); });
    run->thread = thread;
    // The raw pointer is only a key: runEnded compares it with the list and does not dereference
    // it. With this as context object, the call arrives on the library's thread.
    connect(thread, &QThread::finished, this, [this, raw = run.get()] { runEnded(raw); });
}

void MediaLibrary::importNow(const QStringList &paths)
{
    auto run = std::make_shared<Run>();
    run->observer = std::make_unique<HandoffObserver>(this, run.get());
    run->importer = std::make_unique<MediaImporter>(*run->observer, m_sources);
    m_runs.push_back(run);
    run->importer->importMediaItemsThreader(paths);
    runEnded(run.get());
}

void MediaLibrary::fileFinished(Run &run, const ImportProgress &progress, IKImageItemPtr record)
{
    // Must come before the move below, which leaves record null. A skipped file has no record, yet
    // still counts as progress and causes a refill.
    if (record && progress.scanned && paneForRecord(*record) == PaneKind::Video)
        m_scannedVideos.insert(record.get(), record);
    if (record)
        m_items.push_back(std::move(record));
    run.progress = progress;
    m_model.refillAfterAppend(m_items);
    ++m_refills;
    updateProgress();
}

void MediaLibrary::runEnded(Run *run)
{
    const auto it = std::find_if(m_runs.begin(), m_runs.end(), [run](const auto &r) { return r.get() == run; });
    if (it == m_runs.end())
        return;
    // This may free the run, so the pointer must not be used afterwards.
    m_runs.erase(it);
    updateProgress();
    if (m_runs.empty())
        emit importsFinished();
}

// Sums are rebuilt from the runs still listed, so they can fall: 3 of 10 and 5 of 20 show as 8 of
// 30, then as 5 of 20 once the first run has ended.
void MediaLibrary::updateProgress()
{
    ImportProgress total;
    for (const auto &run : m_runs) {
        total.filesDone += run->progress.filesDone;
        total.filesFound += run->progress.filesFound;
        total.path = run->progress.path;
    }
    m_progress = total;
    emit importProgressChanged(total.filesDone, total.filesFound);
}

void MediaLibrary::stopImports()
{
    for (const auto &run : m_runs)
        run->importer->cancel();
}

void MediaLibrary::cancelImports()
{
    stopImports();
    waitForImports();
}

void MediaLibrary::waitForImports()
{
    // Blocking here without an event loop would deadlock with a worker waiting for the main
    // thread. The condition is tested again after the loop quits, as a slot on importsFinished may
    // have started another run.
    while (!m_runs.empty()) {
        QEventLoop loop;
        connect(this, &MediaLibrary::importsFinished, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

void MediaLibrary::LoadImportedMediasonMainThread()
{
    m_model.refill(m_items);
    ++m_refills;
}

bool MediaLibrary::acceptsMediaDrop(const QStringList &paths)
{
    // Each path on its own: one note among the songs does not turn the drag away.
    return std::any_of(paths.begin(), paths.end(), [](const QString &path) {
        return isAudioFile(path) || isVideoFile(path) || pathStatus(path).isFolder;
    });
}

void MediaLibrary::RemoveMediaFileAction(const QList<int> &selectedRows)
{
    // Rows are turned into records before the list changes. The list is then searched by record,
    // since its order need not match the sorted table.
    const QList<IKImageItemPtr> doomed = m_model.recordsAt(selectedRows);
    std::erase_if(m_items, [&](const IKImageItemPtr &r) { return doomed.contains(r); });
    for (const IKImageItemPtr &r : doomed)
        m_scannedVideos.remove(r.get());
    LoadImportedMediasonMainThread();
    ShowVideoViewWithItem(makeImageItem());
}

PaneKind MediaLibrary::tableViewSelectionDidChange(int lastSelectedRow)
{
    const IKImageItemPtr record = m_model.recordAt(lastSelectedRow);
    if (!record)
        return PaneKind::None;
    const PaneKind pane = paneForRecord(*record);
    if (pane == PaneKind::Audio)
        ShowAudioViewWithItem(record);
    else if (pane == PaneKind::Video)
        ShowVideoViewWithItem(record);
    return pane;
}

void MediaLibrary::ShowAudioViewWithItem(const IKImageItemPtr &record)
{
    m_shownRecord = record;
    // Qualified because the plain name would find this member function, not the free one that
    // builds the pane state.
    m_audioPane = library::ShowAudioViewWithItem(*record);
    if (m_audioPlayer.attach(*record))
        m_audioPane.durationLine = durationLine(*record);
    m_shown = PaneKind::Audio;
    emit paneFilled(PaneKind::Audio);
}

void MediaLibrary::ShowVideoViewWithItem(const IKImageItemPtr &record)
{
    m_videoPane = library::ShowVideoViewWithItem(*record);
    if (m_videoPlayer.attach(*record))
        m_videoPane.durationLine = durationLine(*record);
    m_shown = PaneKind::Video;
    m_shownRecord = record;
    emit paneFilled(PaneKind::Video);
    readTechnicalLines(record);
}

void MediaLibrary::readTechnicalLines(const IKImageItemPtr &record)
{
    // The entry is erased on the first show, so a failed reread is not tried again. The weak
    // pointer guards the raw key: an address can be reused by a new record after the old one is
    // freed, and then lock() does not give the same record.
    const auto it = m_scannedVideos.find(record.get());
    if (it == m_scannedVideos.end())
        return;
    const bool same = it->lock() == record;
    m_scannedVideos.erase(it);
    if (!same)
        return;
    QPointer<MediaLibrary> self(this);
    std::weak_ptr<IKImageItem> target = record;
    // The worker gets its own reader and path and touches neither library nor record; self is only
    // tested back on the main thread. The weak target lets a record removed meanwhile be freed.
    m_lineReaders.start([self, target, reader = VideoMetadataReader(m_sources), path = record->filePath()] {
        IKImageItemPtr full = reader.read(path, ImportMode::SingleFile);
        MainThread::post([self, target, full] {
            if (self)
                self->technicalLinesRead(target, full);
        });
    });
}

void MediaLibrary::technicalLinesRead(const std::weak_ptr<IKImageItem> &target, const IKImageItemPtr &full)
{
    const IKImageItemPtr record = target.lock();
    if (!record || !full)
        return;
    // The record gets its texts even when the selection has moved on; only the pane update below
    // depends on it still being shown.
    copyTrackTexts(*full, *record);
    if (m_shown != PaneKind::Video || m_shownRecord.lock() != record)
        return;
    const VideoPaneState filled = library::ShowVideoViewWithItem(*record);
    // A duration line already on the pane, perhaps set from the player, wins over the reread one;
    // only an empty line is replaced.
    const QString playerDuration = m_videoPane.durationLine;
    copyPaneLines(filled, m_videoPane);
    if (!playerDuration.isEmpty())
        m_videoPane.durationLine = playerDuration;
    emit paneLinesChanged(PaneKind::Video);
}

bool MediaLibrary::NSDragOperationImageViewNoteHandle(const QStringList &droppedPaths,
                                                      const QList<int> &selectedRows, PaneKind well)
{
    // Only the first dropped path is used. The picture is fully decoded before anything is
    // written, so a failed read leaves pane and records as they were.
    if (droppedPaths.isEmpty())
        return false;
    QFile file;
    if (!openFile(file, droppedPaths.first(), QIODevice::ReadOnly))
        return false;
    QImageReader reader(&file);
    // Applies the orientation stored in the file, so a photo taken sideways comes out upright.
    reader.setAutoTransform(true);
    const QImage picture = reader.read();
    if (picture.isNull())
        return false;
    // The pane changes even when no row is selected; the loop below then has nothing to do.
    if (well == PaneKind::Audio) {
        m_audioPane.artwork = picture;
        m_audioPane.artworkPlaceholder.clear();
        m_audioPane.artworkReplaced = true;
    } else if (well == PaneKind::Video) {
        m_videoPane.artwork = picture;
        m_videoPane.artworkPlaceholder.clear();
        m_videoPane.artworkReplaced = true;
    }
    for (const IKImageItemPtr &record : m_model.recordsAt(selectedRows)) {
        record->setFileImage(picture);
        m_model.thumbnailReady(record.get());
    }
    emit artworkChanged();
    return true;
}

} // namespace tagmoor::library
