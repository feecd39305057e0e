#include "library/MediaImporter.h"

#include "model/FileTypes.h"
#include "platform/Log.h"
#include "platform/SourceFile.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QSet>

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
    return slash == 0 ? QStringLiteral("/") : trimmed.left(slash);
}

void planFolder(const QString &folder, QSet<QString> &chain, QList<ImportStep> &steps)
{
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    if (chain.contains(canonical)) {
        qCWarning(lcImport) << "folder loop skipped:" << folder;
        return;
    }
    chain.insert(canonical);
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        const QString path = (folder == u"/" ? folder : folder + QLatin1Char('/')) + it.fileName();
        if (it.fileInfo().isDir())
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
        const QFileInfo info(path);
        if (info.exists() && info.isDir()) {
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
    if (const QString problem = QFileInfo::exists(path) ? sourceFileProblem(path) : QString(); !problem.isEmpty()) {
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
    execute(steps);
}

void MediaImporter::execute(const QList<ImportStep> &steps)
{
    ImportProgress progress;
    for (const ImportStep &step : steps)
        if (step.kind == ImportStep::File)
            ++progress.filesFound;

    for (const ImportStep &step : steps) {
        if (m_cancelled)
            break;
        switch (step.kind) {
        case ImportStep::FolderDone:
            m_observer.importLocalFolderChanged(true, parentPath(step.path));
            break;
        case ImportStep::SingleFileStart:
            m_observer.importLocalFolderChanged(false, QString());
            break;
        case ImportStep::File: {
            IKImageItemPtr record = readFile(step.path, step.mode);
            ++progress.filesDone;
            progress.path = step.path;
            m_observer.fileFinished(progress, std::move(record));
            break;
        }
        }
    }
    m_observer.runFinished(progress);
}

} // namespace tagmoor::library
