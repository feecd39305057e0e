#include "library/MediaImporter.h"

#include "model/FileTypes.h"
#include "platform/Log.h"
#include "platform/NativeFile.h"
#include "platform/SourceFile.h"

#include <QSet>
#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <chrono>
#include <deque>
#include <future>

namespace tagmoor::library {

namespace {

// "/a/b/" → "/a/b"; the root stays "/".
QString withoutTrailingSlash(QString path)
{
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

QString parentPath(const QString &path)
{
    const QString trimmed = withoutTrailingSlash(path);
    const qsizetype slash = trimmed.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return QString(QLatin1String(""));
    // A slash at position 0 means the parent is the root, so "/a" gives "/" where left(0) would
    // give an empty text.
    return slash == 0 ? QStringLiteral("/") : trimmed.left(slash);
}

void planFolder(const QString &folder, QSet<QString> &chain, QList<ImportStep> &steps)
{
    const QString canonical = canonicalPath(folder);
    if (chain.contains(canonical)) {
        qCWarning(lcImport) << "folder loop skipped:" << folder;
        return;
    }
    chain.insert(canonical);
    for (const FolderEntry &entry : folderEntries(folder)) {
        const QString path = (folder == u"/" ? folder : folder + QLatin1Char('/')) + entry.name;
        if (entry.isFolder)
            planFolder(path, chain, steps);
        else
            steps.append({ImportStep::File, path, ImportMode::FolderScan});
    }
    chain.remove(canonical);
}

} // namespace

MediaImporter::MediaImporter(ImportObserver &observer, MediaSources sources)
    : m_observer(observer)
    , m_video(sources)
    , m_audio(sources)
{
}

QList<ImportStep> MediaImporter::plan(const QStringList &paths)
{
    QList<ImportStep> steps;
    for (const QString &path : paths) {
        if (pathStatus(path).isFolder) {
            QSet<QString> chain;
            planFolder(withoutTrailingSlash(path), chain, steps);
            steps.append({ImportStep::FolderDone, path, ImportMode::FolderScan});
        } else {
            steps.append({ImportStep::SingleFileStart, path, ImportMode::SingleFile});
            steps.append({ImportStep::File, path, ImportMode::SingleFile});
        }
    }
    return steps;
}

IKImageItemPtr MediaImporter::readFile(const QString &path, ImportMode mode) const
{
    // A named pipe, socket or device under a media name would block the readers
    // for good; a kernel file would be read as media.
    // (A missing path still gives its mostly empty record.)
    if (const QString problem = existingSourceFileProblem(path); !problem.isEmpty()) {
        qCWarning(lcImport) << "skipped" << path << "-" << problem;
        return nullptr;
    }
    switch (mediaKindOfPath(path)) {
    case MediaKind::Audio: return m_audio.read(path);
    case MediaKind::Video: return m_video.read(path, mode);
    case MediaKind::Other: break;
    }
    return nullptr;
}

void MediaImporter::importMediaItemsThreader(const QStringList &paths)
{
    execute(plan(paths));
}

void MediaImporter::ScanMediasItemWithinFolder(const QString &folder)
{
    QList<ImportStep> steps;
    QSet<QString> chain;
    planFolder(withoutTrailingSlash(folder), chain, steps);
    // No FolderDone step is added here, so a scan started this way does not report a folder
    // change.
    execute(steps);
}

void MediaImporter::execute(const QList<ImportStep> &steps)
{
    ImportProgress progress;
    for (const ImportStep &step : steps)
        if (step.kind == ImportStep::File)
            ++progress.filesFound;

    // Files are read ahead on a small pool (reading is mostly waiting for the disk
    // and the demuxers); their records are handed over in the order of the steps.
    QThreadPool pool;
    pool.setMaxThreadCount(std::clamp(QThread::idealThreadCount(), 2, 8));
    // Far enough ahead that the readers keep working while a hand-off waits
    // for the main thread (a cancel drops the files not started).
    const size_t window = size_t(pool.maxThreadCount()) * 32;
    std::deque<std::future<IKImageItemPtr>> ahead;  // the records of the next File steps
    qsizetype next = 0;                              // the first step not handed to the pool
    auto readAhead = [&] {
        for (; next < steps.size() && ahead.size() < window; ++next) {
            const ImportStep &step = steps[next];
            if (step.kind != ImportStep::File)
                continue;
            auto task = std::make_shared<std::packaged_task<IKImageItemPtr()>>(
                [this, &step] { return readFile(step.path, step.mode); });
            ahead.push_back(task->get_future());
            pool.start([task] { (*task)(); });
        }
    };

    // The front record and those read ahead that are ready behind it go to the
    // observer in one hand-off: a worker that finished early waits for no one.
    auto ready = [&](qsizetype at) {
        return at < steps.size() && steps[at].kind == ImportStep::File && !ahead.empty()
               && ahead.front().wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    };
    for (qsizetype at = 0; at < steps.size() && !m_cancelled; ++at) {
        readAhead();
        const ImportStep &step = steps[at];
        switch (step.kind) {
        case ImportStep::FolderDone:
            m_observer.importLocalFolderChanged(true, parentPath(step.path));
            break;
        case ImportStep::SingleFileStart:
            m_observer.importLocalFolderChanged(false, QString());
            break;
        case ImportStep::File: {
            std::vector<FinishedFile> finished;
            for (;;) {
                const ImportStep &file = steps[at];
                ++progress.filesDone;
                progress.path = file.path;
                progress.scanned = file.mode == ImportMode::FolderScan;
                finished.push_back({progress, ahead.front().get()});
                ahead.pop_front();
                if (!ready(at + 1))
                    break;
                ++at;
            }
            m_observer.filesFinished(std::move(finished));
            break;
        }
        }
    }
    // A cancelled run drops what was read ahead; files not started are not read.
    pool.clear();
    pool.waitForDone();
    m_observer.runFinished(progress);
}

} // namespace tagmoor::library
