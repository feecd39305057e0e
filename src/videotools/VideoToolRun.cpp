/*
 * Carries out one video command on a worker thread: execute() picks the per-tool worker from the
 * request and blocks until the exports it started are over. Six of the tools describe their work
 * as an ExportPlan, which runExports() turns into one startExport() per record, while GIFs and
 * still frames are decoded and written on the worker itself. Both ways go through walkItems(),
 * which sets the total and the path planner before the first record. Export completions may arrive
 * on other threads, so the job list, outputs, notes and done count are guarded by m_mutex, and
 * m_slots both bounds the running exports and shows when the last has ended.
 */
#include "videotools/VideoToolRun.h"

#include "model/FileTypes.h"
#include "platform/FileViewer.h"
#include "platform/Log.h"
#include "platform/MainThread.h"
#include "platform/NativeFile.h"
#include "platform/TerminationHandler.h"
#include "platform/export/TemporaryOutput.h"
#include "videotools/FrameSchedule.h"
#include "videotools/FrameWriter.h"
#include "videotools/VideoFrames.h"
#include "videotools/VideoToolTitles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace tagmoor::videotools {

namespace {

// Half the hardware threads, but at least one: 8 threads give 4, while 1 / 2 gives 0 and is raised
// to 1. With a limit of zero m_slots would have no permit to hand out, and startExport() would
// wait until the run is cancelled.
int defaultLimit()
{
    return std::max(1, QThread::idealThreadCount() / 2);
}

// High leaves the switch for the final return, so the best quality is also the fallback for a
// value outside the enum.
ExportPreset presetFor(CompressionQuality quality)
{
    switch (quality) {
    case CompressionQuality::Medium: return ExportPreset::MediumQuality;
    case CompressionQuality::Low: return ExportPreset::LowQuality;
    case CompressionQuality::High: break;
    }
    return ExportPreset::HighestQuality;
}

// The GIF's frames are all held at once: past this many bytes in all they
// are scaled down as they come (a long full-HD video would not fit in memory).
constexpr qint64 kGifFrameBudget = qint64(1) << 30;

QImage fitInBudget(const QImage &frame, qint64 budget)
{
    // A budget of zero or less means no limit, which also keeps a zero scale out of the lines
    // below.
    if (frame.sizeInBytes() <= budget || budget <= 0)
        return frame;
    // Bytes grow with the area, so each side shrinks by the square root of the ratio: a 1920x1080
    // frame at four times its budget gets a scale of 0.5 and becomes 960x540. The floor of one
    // pixel matters for extreme shapes, because scaling to an empty size would yield a null image.
    const double scale = std::sqrt(double(budget) / double(frame.sizeInBytes()));
    return frame.scaled(std::max(1, int(frame.width() * scale)), std::max(1, int(frame.height() * scale)),
                        Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

// A finished export worth putting in place of an earlier output.
bool looksComplete(const QString &path)
{
    const PathStatus status = pathStatus(path);
    return status.isFile && status.size > 0;
}

} // namespace

// These tools choose their records by file extension in itemsToProcess(). The others take every
// non-null record there and look for a real video track later, when the record's turn comes.
bool filtersByVideoTable(VideoTool tool)
{
    return tool == VideoTool::Convert || tool == VideoTool::Compress || tool == VideoTool::ExtractAudio;
}

// A positive maxConcurrentExports overrides the default. m_limit has to stay declared before
// m_slots in the class, because members are initialized in declaration order and the semaphore is
// built from it.
VideoToolRun::VideoToolRun(VideoToolRequest request, VideoToolServices services)
    : m_request(std::move(request))
    , m_services(services)
    , m_limit(services.maxConcurrentExports > 0 ? services.maxConcurrentExports : defaultLimit())
    , m_slots(m_limit)
{
}

VideoToolRun::~VideoToolRun() = default;

void VideoToolRun::execute()
{
    // Stays in scope until execute() returns, so it also covers the wait for running exports
    // below.
    const CancelOnTermination onTermination([this] { cancel(); });
    switch (m_request.tool) {
    case VideoTool::Convert: ConvertVideoMediaFileFileThreader(); break;
    case VideoTool::Compress: CompressVideoMediaFileFileThreader(); break;
    case VideoTool::RemoveAudio: RemoveAudioMediaFileFileThreader(); break;
    case VideoTool::ExtractAudio: ExtractAudioMediaFileFileThreader(); break;
    case VideoTool::Gif: ConvertGIFMediaFileFileThreader(); break;
    case VideoTool::Speed: SpeedUpVideoMediaFileFileThreader(); break;
    case VideoTool::SlowDown: SlowDownVideoMediaFileFileThreader(); break;
    case VideoTool::Frames: ExtractImagesMediaFileFileThreader(); break;
    }
    waitForExports();
    // Forced, because the 100 ms limit could otherwise swallow the last report and leave a
    // listener short of the final value.
    reportProgress(true);
}

void VideoToolRun::cancel()
{
    // The flag must be set before the list is copied. A job that startExport() adds after the copy
    // is then caught by its own check of the flag.
    m_cancelled = true;
    QList<std::shared_ptr<ExportJob>> active;
    {
        QMutexLocker lock(&m_mutex);
        active = m_active;
    }
    // Called on a copy with the lock released: a completion triggered by cancel() locks m_mutex
    // itself, and the mutex is not recursive.
    for (const auto &job : active)
        job->cancel();
}

// Adds the finished records, the fraction of the one the worker is decoding and the fractions of
// running exports, then divides by the total. With 4 records, 1 finished and 2 exports at 0.5 and
// 0.25, that is 1.75 / 4 = 0.4375. A total of zero reads as complete instead of dividing by zero.
double VideoToolRun::progress() const
{
    QList<std::shared_ptr<ExportJob>> active;
    double sum = 0;
    {
        QMutexLocker lock(&m_mutex);
        if (m_total <= 0)
            return 1.0;
        sum = m_doneItems + m_itemFraction;
        active = m_active;
    }
    // Asked outside the lock: a job may wait for its export's thread, whose
    // completion takes the lock.
    for (const auto &job : active)
        sum += std::clamp(job->progress(), 0.0, 1.0);
    return std::clamp(sum / double(m_total), 0.0, 1.0);
}

QStringList VideoToolRun::outputs() const
{
    QMutexLocker lock(&m_mutex);
    return m_outputs;
}

QList<writers::WriteFailure> VideoToolRun::notes() const
{
    QMutexLocker lock(&m_mutex);
    return m_notes;
}

// The length of this list becomes the progress total, so every record in it must later be counted
// as done once, by finishItem() or by an export's completion.
QList<IKImageItemPtr> VideoToolRun::itemsToProcess() const
{
    QList<IKImageItemPtr> items;
    const bool filter = filtersByVideoTable(m_request.tool);
    for (const IKImageItemPtr &item : m_request.items) {
        if (!item)
            continue;
        if (filter && GetViedoType(pathExtension(item->filePath())) < 0)
            continue;
        items << item;
    }
    return items;
}

// Without a media service the answer is yes, which leaves the decision to the exporter.
bool VideoToolRun::hasVideoTrack(const IKImageItemPtr &item) const
{
    if (!m_services.media)
        return true;
    const SourceFacts facts = m_services.media->facts(item->filePath());
    if (!facts.hasVideo) {
        qCInfo(lcVideoTools) << "skipped, no video track:" << item->filePath();
        return false;
    }
    return true;
}

bool VideoToolRun::prepareOutput(const QString &path, const QString &source) const
{
    const QString folder = QFileInfo(path).path();
    if (!makePath(folder)) {
        qCWarning(lcVideoTools) << "cannot create the output folder" << folder;
        return false;
    }
    // An earlier output (or the source itself) stays until the new one is
    // complete: startExport writes beside it and renames over it.
    Q_UNUSED(source);
    return true;
}

// Relies on the planner made by walkItems(); before that the wanted path comes back unchanged.
QString VideoToolRun::claimOutput(const IKImageItemPtr &item, const QString &wanted)
{
    return m_planner ? m_planner->claimPath(item->filePath(), wanted) : wanted;
}

void VideoToolRun::recordOutput(const QString &path)
{
    QMutexLocker lock(&m_mutex);
    m_outputs << path;
}

void VideoToolRun::recordNotes(const QString &source, const QString &output, const QStringList &notes)
{
    for (const QString &note : notes)
        qCWarning(lcVideoTools).noquote() << "written in part:" << source << "-" << note;
    QMutexLocker lock(&m_mutex);
    for (const QString &note : notes)
        m_notes << writers::WriteFailure{source, output, note};
}

void VideoToolRun::reveal(const QString &path) const
{
    // The path and folder are copied into the step, since it runs later on the main thread.
    toViewer([path, root = m_request.storageFolder](FileViewer &viewer) { viewer.revealFile(path, root); });
}

void VideoToolRun::toViewer(std::function<void(FileViewer &)> step) const
{
    FileViewer *viewer = m_services.viewer;
    if (!viewer || !m_shell)
        return;
    // The shell is tested again on the main thread because it may be destroyed while the post is
    // queued. Neither this lambda nor the steps passed in capture the run, so a queued post does
    // not need the run to exist.
    MainThread::post([shell = m_shell, viewer, step = std::move(step)] {
        if (shell)
            step(*viewer);
    });
}

void VideoToolRun::setItemProgress(double fraction)
{
    {
        // The block ends before reportProgress(), which takes the same non-recursive mutex;
        // calling it with the lock held would deadlock.
        QMutexLocker lock(&m_mutex);
        m_itemFraction = fraction;
    }
    reportProgress();
}

void VideoToolRun::finishItem()
{
    {
        QMutexLocker lock(&m_mutex);
        // Both values change under one lock, so progress() cannot see the record counted twice: a
        // record at 0.9 goes to 1.0, not to 1.9.
        m_itemFraction = 0;
        m_doneItems += 1;
    }
    reportProgress();
}

void VideoToolRun::reportProgress(bool force)
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    {
        QMutexLocker lock(&m_mutex);
        // Unforced reports less than 100 ms after the last one are dropped, not queued; the next
        // one carries the newer value anyway.
        if (!force && now - m_lastReportMs < 100)
            return;
        m_lastReportMs = now;
    }
    emit progressChanged(progress());
}

// Reserves a temporary name, waits for a slot and starts the export, whose completion does the
// renaming, recording and revealing. True means the walk may go on, even if this record failed;
// false stops it. number is the count of records processed before this one, so 0 marks the first.
bool VideoToolRun::startExport(const VideoExportRequest &wanted, int number, Reveal revealRule)
{
    // Every output is written under a temporary name beside it and renamed
    // over an earlier file (or the source itself) only once complete.
    VideoExportRequest request = wanted;
    // The type comes from the wanted path because outputPath is about to be replaced by the
    // temporary name.
    if (request.fileType == OutputFileType::None)
        request.fileType = outputTypeForExtension(pathExtension(wanted.outputPath));
    request.outputPath = media::reserveTemporaryName(QFileInfo(wanted.outputPath).absolutePath());
    if (request.outputPath.isEmpty()) {
        // No export will report this record, so it is counted as failed and finished here and the
        // run moves on.
        ++m_failures;
        qCWarning(lcVideoTools) << "no temporary name is free beside" << wanted.outputPath;
        finishItem();
        return true;
    }
    // Waits in steps of 100 ms, so that progress keeps flowing and a cancel is noticed while all
    // slots are taken.
    while (!m_slots.tryAcquire(1, 100)) {
        reportProgress();
        if (m_cancelled)
            return false;
    }
    // Cancel may have come just as the slot was won. The slot has to go back, or waitForExports()
    // could never collect all of them.
    if (m_cancelled || !m_services.exporter) {
        m_slots.release();
        return false;
    }
    // The completion may run before start() returns: it marks the entry done
    // so that a finished job is never listed as active.
    auto entry = std::make_shared<ActiveExport>();
    // The callback holds copies, as it can outlive this call. It uses the run through a plain
    // this, which stays valid because execute() waits for the slot that is released at the very
    // end.
    std::shared_ptr<ExportJob> job = m_services.exporter->start(request, [this, request, wanted, number, revealRule, entry](const ExportOutcome &outcome) {
        {
            QMutexLocker lock(&m_mutex);
            entry->done = true;
            if (entry->job)
                m_active.removeAll(entry->job);
            // Drops the entry's reference to the job; the callback owns the entry, so a job that
            // keeps its callback would otherwise keep itself alive.
            entry->job.reset();
            // Failed and cancelled exports count as done too, or progress would stop short of 1.
            m_doneItems += 1;
        }
        ExportStatus status = outcome.status;
        QString error = outcome.error;
        // A status of Completed is not enough: a missing or empty file is turned into a failure
        // before it can replace an earlier output.
        if (status == ExportStatus::Completed && !looksComplete(request.outputPath)) {
            status = ExportStatus::Failed;
            error = QStringLiteral("The export left no output.");
        }
        // A failed replacement downgrades the status, so the next step removes the temporary file
        // and the record is reported as failed.
        if (status == ExportStatus::Completed && !media::replaceFile(request.outputPath, wanted.outputPath, &error))
            status = ExportStatus::Failed;
        if (status != ExportStatus::Completed)
            QFile::remove(request.outputPath);
        media::forgetTemporary(request.outputPath);
        switch (status) {
        case ExportStatus::Completed:
            recordOutput(wanted.outputPath);
            recordNotes(wanted.sourcePath, wanted.outputPath, outcome.notes);
            // IfFirst looks at the first export started, not the first to finish. If that one
            // fails, no later one is revealed in its place.
            if (revealRule == Reveal::Always || (revealRule == Reveal::IfFirst && number == 0))
                reveal(wanted.outputPath);
            break;
        case ExportStatus::Cancelled:
            qCInfo(lcVideoTools) << "export cancelled:" << request.outputPath;
            break;
        default:
            ++m_failures;
            qCWarning(lcVideoTools) << "export failed:" << wanted.outputPath << error;
            break;
        }
        m_slots.release(); // last: the run may end right after
    });
    {
        QMutexLocker lock(&m_mutex);
        // A completion that already ran has counted the record as done. Listing its job now would
        // leave it in m_active for good, and progress() would count it a second time.
        if (!entry->done && job) {
            entry->job = job;
            m_active << job;
        }
    }
    // Covers a cancel() that copied m_active just before this job was added.
    if (m_cancelled && job)
        job->cancel();
    if (revealRule == Reveal::OpenStorageAtStart && number == 0)
        toViewer([folder = m_request.storageFolder](FileViewer &viewer) { viewer.openFolder(folder); });
    return true;
}

// Each running export holds one permit, so getting all of them at once proves that none is left.
// With a limit of 4 and one export running, 3 permits are free and the wait goes on. Cancelled
// exports are waited for as well.
void VideoToolRun::waitForExports()
{
    while (!m_slots.tryAcquire(m_limit, 100))
        reportProgress();
    m_slots.release(m_limit);
}

void VideoToolRun::walkItems(const std::function<bool(const IKImageItemPtr &)> &body)
{
    const QList<IKImageItemPtr> items = itemsToProcess();
    m_total = int(items.size());
    QStringList sources;
    // Takes the sources from the whole request, including records the extension filter left out,
    // so the planner knows those files too.
    for (const IKImageItemPtr &item : m_request.items)
        if (item)
            sources << item->filePath();
    m_planner = std::make_unique<writers::OutputPathPlanner>(m_request.storageFolder, sources);
    for (const IKImageItemPtr &item : items) {
        if (m_cancelled || !body(item))
            break;
    }
}

// Skipped records are finished without raising m_processed. If the first record has no video
// track, the second is still number 0 and gets the first-output reveal.
void VideoToolRun::runExports(const ExportPlan &plan)
{
    walkItems([this, &plan](const IKImageItemPtr &item) {
        if (plan.needsVideoTrack && !hasVideoTrack(item)) {
            finishItem();
            return true;
        }
        const QString output = claimOutput(item, plan.outputFor(item));
        if (!prepareOutput(output, item->filePath())) {
            finishItem();
            return true;
        }
        VideoExportRequest export_ = plan.settings;
        export_.sourcePath = item->filePath();
        export_.outputPath = output;
        // Read from the claimed path, which may differ from the one the plan asked for.
        if (plan.fileTypeFromOutput)
            export_.fileType = outputTypeForExtension(pathExtension(output));
        if (!startExport(export_, m_processed, plan.reveal))
            return false;
        ++m_processed;
        return true;
    });
}

// Container conversion: stream copy into MP4, MOV or M4V; the first output is revealed.
void VideoToolRun::ConvertVideoMediaFileFileThreader()
{
    const QString extension = extensionFor(containerForTitle(m_request.senderTitle));
    ExportPlan plan;
    plan.outputFor = [this, extension](const IKImageItemPtr &item) {
        const QString folder = mirroredOutputFolder(m_request.storageFolder, item->filePath(), m_request.importRoot);
        return joinPath(folder, baseNameOf(item->fileName()) + QLatin1Char('.') + extension);
    };
    plan.settings.preset = ExportPreset::Passthrough;
    plan.settings.fileType = outputTypeForExtension(extension);
    plan.settings.optimizeForNetworkUse = true;
    plan.reveal = Reveal::IfFirst;
    runExports(plan);
}

// Compression: re-encode at the chosen quality under the source's name; every output is revealed.
void VideoToolRun::CompressVideoMediaFileFileThreader()
{
    ExportPlan plan;
    plan.outputFor = [this](const IKImageItemPtr &item) {
        const QString folder = mirroredOutputFolder(m_request.storageFolder, item->filePath(), m_request.importRoot);
        return joinPath(folder, item->fileName());
    };
    plan.settings.preset = presetFor(qualityForTitle(m_request.senderTitle));
    // The output keeps the source's extension, so the type varies by record and cannot be fixed
    // once in the shared settings.
    plan.fileTypeFromOutput = true;
    plan.settings.optimizeForNetworkUse = true;
    plan.reveal = Reveal::Always;
    runExports(plan);
}

// Sound removal: the first video track alone, re-encoded into a QuickTime movie.
void VideoToolRun::RemoveAudioMediaFileFileThreader()
{
    ExportPlan plan;
    plan.needsVideoTrack = true;
    plan.outputFor = [this](const IKImageItemPtr &item) { return joinPath(m_request.storageFolder, item->fileName()); };
    plan.settings.preset = ExportPreset::HighestQuality;
    plan.settings.fileType = OutputFileType::QuickTimeMovie;
    plan.settings.dropAudio = true;
    plan.reveal = Reveal::IfFirst;
    runExports(plan);
}

// Sound extraction into "<name>.m4a"; the storage folder is opened for the first item.
void VideoToolRun::ExtractAudioMediaFileFileThreader()
{
    ExportPlan plan;
    plan.outputFor = [this](const IKImageItemPtr &item) {
        return joinPath(m_request.storageFolder, baseNameOf(item->fileName()) + QStringLiteral(".m4a"));
    };
    plan.settings.preset = ExportPreset::AppleM4A;
    plan.settings.fileType = OutputFileType::AppleM4A;
    plan.settings.optimizeForNetworkUse = true;
    // Opens the folder as soon as the first export has been started, without waiting for a
    // finished file.
    plan.reveal = Reveal::OpenStorageAtStart;
    runExports(plan);
}

// Animated GIF of one frame per whole second, looping endlessly.
void VideoToolRun::ConvertGIFMediaFileFileThreader()
{
    walkItems([this](const IKImageItemPtr &item) {
        if (!m_services.media || !m_services.gif || !hasVideoTrack(item)) {
            finishItem();
            return true;
        }
        const QString output = claimOutput(
            item, joinPath(m_request.storageFolder, baseNameOf(item->fileName()) + QStringLiteral(".gif")));
        if (!prepareOutput(output, item->filePath())) {
            finishItem();
            return true;
        }
        const SourceFacts facts = m_services.media->facts(item->filePath());
        const QList<double> times = frameTimes(facts.durationSeconds, 1.0);
        QList<QImage> frames;
        if (auto source = m_services.media->openFrames(item->filePath())) {
            for (qsizetype i = 0; i < times.size() && !m_cancelled; ++i) {
                // The budget is shared among the requested times, since the number of frames that
                // will decode is not yet known: 1024 times leave 1 MiB for each frame.
                if (std::optional<QImage> frame = source->frameAt(times[i], true))
                    frames << fitInBudget(*frame, kGifFrameBudget / std::max<qsizetype>(1, times.size()));
                else
                    qCInfo(lcVideoTools) << "no frame at" << times[i] << "s in" << item->filePath();
                // Dividing by one more than the number of times keeps a share for writing the
                // file: with 9 times the last frame brings 0.9, and finishItem() supplies the
                // rest.
                setItemProgress(double(i + 1) / double(times.size() + 1));
            }
        }
        // Stops before the write, so a cancelled run does not leave a GIF made from part of the
        // frames.
        if (m_cancelled)
            return false;
        if (m_services.gif->write(output, frames, 0, 1.0)) {
            recordOutput(output);
            if (m_processed == 0)
                reveal(output);
        } else {
            ++m_failures;
            qCWarning(lcVideoTools) << "cannot write the GIF" << output;
        }
        ++m_processed;
        finishItem();
        return true;
    });
}

// Serves both speed tools and tells them apart by the request. The time scale is the inverse of
// the factor: 2X gives 0.5 and halves the duration, 0.5X gives 2 and doubles it.
void VideoToolRun::SpeedUpVideoMediaFileFileThreader()
{
    const bool slowDown = m_request.tool == VideoTool::SlowDown;
    const double factor = slowDown ? slowDownFactorForTitle(m_request.senderTitle)
                                   : speedFactorForTitle(m_request.senderTitle);
    ExportPlan plan;
    plan.needsVideoTrack = true;
    plan.outputFor = [this](const IKImageItemPtr &item) { return joinPath(m_request.storageFolder, item->fileName()); };
    plan.settings.preset = slowDown ? ExportPreset::Passthrough : ExportPreset::HighestQuality;
    plan.settings.fileType = OutputFileType::QuickTimeMovie;
    plan.settings.timeScale = 1.0 / factor;
    plan.reveal = Reveal::IfFirst;
    runExports(plan);
}

// Slow-down shares the speed worker; only its titles and preset differ.
void VideoToolRun::SlowDownVideoMediaFileFileThreader()
{
    SpeedUpVideoMediaFileFileThreader();
}

// Still frames at the chosen interval as JPEG files; the first picture is revealed.
void VideoToolRun::ExtractImagesMediaFileFileThreader()
{
    const double interval = frameIntervalForTitle(m_request.senderTitle);
    walkItems([this, interval](const IKImageItemPtr &item) {
        if (!m_services.media) {
            finishItem();
            return true;
        }
        const SourceFacts facts = m_services.media->facts(item->filePath());
        const QList<FrameShot> shots = frameShots(baseNameOf(item->fileName()), facts.durationSeconds, interval);
        std::unique_ptr<FrameSource> source = facts.hasVideo ? m_services.media->openFrames(item->filePath()) : nullptr;
        if (!source && !shots.isEmpty())
            qCInfo(lcVideoTools) << "no video frames in" << item->filePath();
        // Without a folder the source is dropped, which makes the loop below end at once while the
        // record is still counted.
        if (source && !makePath(m_request.storageFolder))
            source.reset();
        for (qsizetype i = 0; source && i < shots.size() && !m_cancelled; ++i) {
            const FrameShot &shot = shots[i];
            std::optional<QImage> frame = source->frameAt(shot.seconds, false);
            if (!frame) {
                qCInfo(lcVideoTools) << "no frame at" << shot.seconds << "s in" << item->filePath();
                continue;
            }
            const QString output = joinPath(m_request.storageFolder, shot.fileName);
            // These names do not pass through claimOutput(), so the check against the source file
            // is made here.
            if (!isSameFile(output, item->filePath()) && writeJpegAtomically(*frame, output)) {
                recordOutput(output);
                // A flag for the whole run rather than the record number, because the first record
                // may yield no picture at all.
                if (!m_revealedFrame) {
                    m_revealedFrame = true;
                    reveal(output);
                }
            } else {
                // Counted per picture, so one record can add several failures.
                ++m_failures;
                qCWarning(lcVideoTools) << "cannot write the frame" << output;
            }
            setItemProgress(double(i + 1) / double(shots.size()));
        }
        ++m_processed;
        finishItem();
        return true;
    });
}

} // namespace tagmoor::videotools
