/*
 * Chooses output paths so that files of one run overwrite neither each other nor a source. Paths
 * are compared in normalised form, against the sources gathered by the constructor and the outputs
 * already claimed. claim() builds the plain path and passes it to claimPath(), which numbers the
 * name until it is free and remembers it.
 */
#include "writers/OutputPathPlanner.h"

#include "model/FileTypes.h"
#include "platform/NativeFile.h"
#include "platform/NativePath.h"

#include <QDir>
#include <QFileInfo>

namespace tagmoor::writers {

QString normalisedPath(const QString &path)
{
    const QFileInfo info(path);
    const QString folder = info.absolutePath();
    // Only the folder is resolved, so the file need not exist yet, and a file that is itself a
    // symlink keeps its own name. An unresolvable folder is used as given.
    const QString canonicalFolder = canonicalPath(folder);
    return QDir::cleanPath((canonicalFolder.isEmpty() ? folder : canonicalFolder) + QLatin1Char('/') + info.fileName());
}

// An output's name is valid UTF-8 even when its source's is not.
QString plainOutputPath(const QString &storageFolder, const QString &fileName)
{
    return QStringLiteral("%1/%2").arg(storageFolder, displayPath(fileName));
}

QString numberedName(const QString &fileName, int number)
{
    const QString ext = pathExtension(fileName);
    if (ext.isEmpty())
        return QStringLiteral("%1 %2").arg(fileName).arg(number);
    // For "clip.mov" this keeps 8 - 3 - 1 = 4 characters, "clip", dropping the dot too.
    const QString base = fileName.left(fileName.size() - ext.size() - 1);
    return QStringLiteral("%1 %2.%3").arg(base).arg(number).arg(ext);
}

QString mirroredOutputPath(const QString &storageFolder, const QString &filePath, const QString &importRoot)
{
    const QString root = QDir::cleanPath(importRoot);
    const QString file = QDir::cleanPath(filePath);
    // The added slash keeps "/in/clips2/a.mov" from passing as below "/in/clips". Cleaning both
    // paths first resolves any ".." before the test.
    if (root.isEmpty() || !file.startsWith(root + QLatin1Char('/')))
        return plainOutputPath(storageFolder, QFileInfo(filePath).fileName());
    const QString rest = file.mid(root.size()); // begins with "/"
    return QStringLiteral("%1%2").arg(storageFolder, displayPath(rest));
}

OutputPathPlanner::OutputPathPlanner(const QString &storageFolder, const QStringList &batchSources)
    : m_storage(storageFolder)
{
    for (const QString &source : batchSources)
        m_sources.insert(normalisedPath(source));
}

bool OutputPathPlanner::isFree(const QString &key) const
{
    return !m_claimed.contains(key) && !m_sources.contains(key);
}

QString OutputPathPlanner::claim(const QString &sourcePath, const QString &fileName)
{
    return claimPath(sourcePath, plainOutputPath(m_storage, fileName));
}

QString OutputPathPlanner::claimPath(const QString &sourcePath, const QString &wantedPath)
{
    m_sources.insert(normalisedPath(sourcePath)); // its own source, listed or not
    const QFileInfo wanted(wantedPath);
    const QString folder = wanted.path();
    const QString name = wanted.fileName();
    QString candidate = wantedPath;
    // Each try numbers the original name, giving "clip 2.mov", then "clip 3.mov", never "clip 2
    // 3.mov". The disk is not consulted, only this run's sets.
    for (int number = 2; !isFree(normalisedPath(candidate)); ++number)
        candidate = folder + QLatin1Char('/') + numberedName(name, number);
    // The key is normalised, but the caller gets the path as spelled.
    m_claimed.insert(normalisedPath(candidate));
    return candidate;
}

} // namespace tagmoor::writers
