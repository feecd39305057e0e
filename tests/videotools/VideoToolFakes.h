#pragma once
// Stand-ins for the export, frame and GIF services, for tests of the command
// shell and the worker loops.

#include "videotools/VideoExporter.h"
#include "videotools/VideoFrames.h"
#include "videotools/VideoToolRun.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <thread>

namespace videotoolfakes {

using namespace tagmoor::videotools;

class FakeJob : public ExportJob
{
public:
    double progress() const override { return 0.5; }
    void cancel() override { cancelled = true; }
    std::atomic<bool> cancelled{false};
};

// Writes the output's path as its content; completes at once on its own
// thread, or when the test calls completeOne() (manual mode).
class FakeExporter : public VideoExporter
{
public:
    explicit FakeExporter(bool manual = false) : m_manual(manual) {}
    // What each completed export says it could not carry.
    void setNotes(const QStringList &notes)
    {
        QMutexLocker lock(&m_mutex);
        m_notes = notes;
    }

    std::shared_ptr<ExportJob> start(const VideoExportRequest &request, Completion completion) override
    {
        auto job = std::make_shared<FakeJob>();
        QMutexLocker lock(&m_mutex);
        m_requests << request;
        m_pending.push_back({request, std::move(completion), job, m_notes});
        m_maxPending = std::max(m_maxPending, int(m_pending.size()));
        if (!m_manual) {
            Pending p = m_pending.takeLast();
            lock.unlock();
            std::thread([p] { finish(p); }).detach();
        }
        return job;
    }
    // Completes the oldest pending export; false when none is pending.
    bool completeOne()
    {
        QMutexLocker lock(&m_mutex);
        if (m_pending.isEmpty())
            return false;
        Pending p = m_pending.takeFirst();
        lock.unlock();
        finish(p);
        return true;
    }
    QList<VideoExportRequest> requests() const
    {
        QMutexLocker lock(&m_mutex);
        return m_requests;
    }
    int pendingCount() const
    {
        QMutexLocker lock(&m_mutex);
        return int(m_pending.size());
    }
    int maxPending() const
    {
        QMutexLocker lock(&m_mutex);
        return m_maxPending;
    }
    QList<std::shared_ptr<FakeJob>> pendingJobs() const
    {
        QMutexLocker lock(&m_mutex);
        QList<std::shared_ptr<FakeJob>> jobs;
        for (const Pending &p : m_pending)
            jobs << p.job;
        return jobs;
    }

private:
    struct Pending {
        VideoExportRequest request;
        Completion completion;
        std::shared_ptr<FakeJob> job;
        QStringList notes;
    };
    static void finish(const Pending &p)
    {
        if (p.job->cancelled) {
            p.completion({ExportStatus::Cancelled, QStringLiteral("cancelled"), {}});
            return;
        }
        QFile out(p.request.outputPath);
        const bool ok = out.open(QIODevice::WriteOnly) && out.write(p.request.outputPath.toUtf8()) > 0;
        out.close();
        p.completion(ok ? ExportOutcome{ExportStatus::Completed, {}, p.notes}
                        : ExportOutcome{ExportStatus::Failed, QStringLiteral("cannot write"), {}});
    }
    bool m_manual;
    mutable QMutex m_mutex;
    QList<VideoExportRequest> m_requests;
    QList<Pending> m_pending;
    int m_maxPending = 0;
    QStringList m_notes;
};

// Files ending in .mp3/.m4a/.wav have no video; everything else is a video
// of the given duration whose frames are 8x6 pictures.
class FakeMedia : public VideoMedia
{
public:
    explicit FakeMedia(double duration = 3.5) : m_duration(duration) {}
    SourceFacts facts(const QString &path) const override
    {
        const QString ext = QFileInfo(path).suffix().toLower();
        const bool audioOnly = ext == "mp3" || ext == "m4a" || ext == "wav";
        return {true, m_duration, !audioOnly, true, audioOnly ? QSize() : QSize(8, 6)};
    }
    std::unique_ptr<FrameSource> openFrames(const QString &path) const override
    {
        if (!facts(path).hasVideo)
            return nullptr;
        struct Frames : FrameSource {
            std::optional<QImage> frameAt(double, bool) override
            {
                QImage image(8, 6, QImage::Format_RGB32);
                image.fill(Qt::red);
                return image;
            }
        };
        return std::make_unique<Frames>();
    }

private:
    double m_duration;
};

class FakeGif : public GifEncoder
{
public:
    bool write(const QString &path, const QList<QImage> &frames, int loopCount, double frameSeconds) override
    {
        QMutexLocker lock(&m_mutex);
        frameCounts << int(frames.size());
        loops << loopCount;
        QFile out(path);
        return out.open(QIODevice::WriteOnly) && out.write("GIF89a") == 6;
    }
    QMutex m_mutex;
    QList<int> frameCounts;
    QList<int> loops;
};

// Serves the event loop until run has finished (or the timeout passed);
// each turn may complete one manual export.
inline bool waitForRun(VideoToolRun &run, FakeExporter *manual = nullptr, int timeoutMs = 20000)
{
    bool finished = false;
    QObject::connect(&run, &VideoToolRun::finished, [&finished] { finished = true; });
    QElapsedTimer timer;
    timer.start();
    while (!finished && timer.elapsed() < timeoutMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (manual)
            manual->completeOne();
    }
    QCoreApplication::processEvents(); // queued reveals
    return finished;
}

} // namespace videotoolfakes
