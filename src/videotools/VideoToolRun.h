#pragma once
// One run of a video tool: the worker loop over the selected records, the
// exports it starts (bounded in number), progress, cancel and the reveal rules.

#include "videotools/VideoExporter.h"
#include "videotools/VideoTool.h"

#include "writers/OutputPathPlanner.h"
#include "writers/WriteTracker.h"

#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QSemaphore>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>

namespace tagmoor::videotools {

// Made by VideoTools and held in a shared_ptr (shared_from_this() works).
class VideoToolRun : public QObject, public std::enable_shared_from_this<VideoToolRun>
{
    Q_OBJECT
public:
    VideoToolRun(VideoToolRequest request, VideoToolServices services);
    ~VideoToolRun() override;

    const VideoToolRequest &request() const { return m_request; }

    // The worker body: processes every record and returns when all exports
    // it started have ended. Runs on the run's worker thread.
    void execute();
    // Stops starting work and cancels running exports; safe from any thread.
    void cancel();
    bool isCancelled() const { return m_cancelled.load(); }

    // 0 ... 1 over the records of the run.
    double progress() const;
    // Files written, in the order they were completed.
    QStringList outputs() const;
    // Records processed (the running number reached).
    int processedCount() const { return m_processed.load(); }
    int failureCount() const { return m_failures.load(); }
    // Outputs written without some of the source's metadata, each with the reason, in order.
    QList<writers::WriteFailure> notes() const;

signals:
    // From the worker thread, at most about ten times a second.
    void progressChanged(double fraction);
    // On the main thread once the run has ended.
    void finished();

private:
    friend class VideoTools;

    // Per-tool workers.
    void ConvertVideoMediaFileFileThreader();
    void CompressVideoMediaFileFileThreader();
    void RemoveAudioMediaFileFileThreader();
    void ExtractAudioMediaFileFileThreader();
    void ConvertGIFMediaFileFileThreader();
    void SpeedUpVideoMediaFileFileThreader();
    void SlowDownVideoMediaFileFileThreader();
    void ExtractImagesMediaFileFileThreader();

    struct ActiveExport {
        std::shared_ptr<ExportJob> job;
        bool done = false;
    };
    enum class Reveal { None, IfFirst, Always, OpenStorageAtStart };
    // What an export worker states: which records it takes, where each
    // output goes and the export's settings (source and output are filled in).
    struct ExportPlan {
        bool needsVideoTrack = false;
        std::function<QString(const IKImageItemPtr &)> outputFor;
        VideoExportRequest settings;
        bool fileTypeFromOutput = false; // the output's extension picks the file type
        Reveal reveal = Reveal::IfFirst;
    };
    // Walks the records to process until cancelled; body returns false to stop.
    void walkItems(const std::function<bool(const IKImageItemPtr &)> &body);
    // Starts one export per record as the plan says.
    void runExports(const ExportPlan &plan);
    // Starts one export when a slot is free; false when cancelled meanwhile.
    bool startExport(const VideoExportRequest &request, int number, Reveal reveal);
    // Waits for every started export to end.
    void waitForExports();
    // The items the tool processes; records without video are skipped (logged)
    // by the tools that need a video track.
    QList<IKImageItemPtr> itemsToProcess() const;
    bool hasVideoTrack(const IKImageItemPtr &item) const;
    // Removes an earlier output at path unless it is the source itself, and
    // creates the folder. False when the folder cannot be made.
    bool prepareOutput(const QString &path, const QString &source) const;
    void recordOutput(const QString &path);
    void recordNotes(const QString &source, const QString &output, const QStringList &notes);
    // Selects path in the file viewer (on the main thread).
    void reveal(const QString &path) const;
    // Runs step with the file viewer on the main thread; dropped when the
    // shell that started the run (and with it the viewer) is gone by then.
    void toViewer(std::function<void(FileViewer &)> step) const;
    void setItemProgress(double fraction);
    void reportProgress(bool force = false);
    void finishItem();

    // The output for wanted: never a source of the run ("clip 2.mov" instead).
    QString claimOutput(const IKImageItemPtr &item, const QString &wanted);

    VideoToolRequest m_request;
    VideoToolServices m_services;
    // The shell that started the run: its owner keeps the viewer alive.
    QPointer<QObject> m_shell;
    std::unique_ptr<writers::OutputPathPlanner> m_planner;
    int m_limit = 1;
    QSemaphore m_slots;
    std::atomic<bool> m_cancelled{false};
    std::atomic<int> m_failures{0};
    std::atomic<int> m_processed{0};
    int m_total = 0;

    mutable QMutex m_mutex;
    QList<std::shared_ptr<ExportJob>> m_active;
    QStringList m_outputs;
    QList<writers::WriteFailure> m_notes;
    double m_doneItems = 0;
    double m_itemFraction = 0; // of the item the worker itself works on
    qint64 m_lastReportMs = 0;
    bool m_revealedFrame = false;
};

} // namespace tagmoor::videotools
