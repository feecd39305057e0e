/*
 * Works out where an output goes and what it is called, mostly by handling path text. Only the
 * same-file test asks the file system, and only it can see through links. The folder rule falls
 * back to the plain storage folder whenever the source's place below the import root cannot be
 * mirrored.
 */
#include "videotools/VideoOutputRules.h"

#include "platform/NativeFile.h"
#include "platform/NativePath.h"

#include <QDir>
#include <QFileInfo>

namespace tagmoor::videotools {

OutputFileType outputTypeForExtension(const QString &extension)
{
    // The extension is expected without its dot. "m4a" also ends in None, so a caller that wants
    // AppleM4A has to name it itself.
    const QString ext = extension.toLower();
    if (ext == QLatin1String("mp4") || ext == QLatin1String("mpeg"))
        return OutputFileType::MPEG4;
    if (ext == QLatin1String("m4v"))
        return OutputFileType::AppleM4V;
    if (ext == QLatin1String("mov"))
        return OutputFileType::QuickTimeMovie;
    return OutputFileType::None;
}

QString joinPath(const QString &folder, const QString &name)
{
    if (folder.endsWith(QLatin1Char('/')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

QString mirroredOutputFolder(const QString &storageFolder, const QString &sourcePath,
                             const ImportRoot &root)
{
    if (!root.folderImport || root.rootPath.isEmpty())
        return storageFolder;
    const QString cleanRoot = QDir::cleanPath(root.rootPath);
    const QString cleanSource = QDir::cleanPath(sourcePath);
    // The closing slash makes the match end at a folder boundary: root "/in" must not match
    // "/input/clip.mov".
    const QString prefix = cleanRoot.endsWith(QLatin1Char('/')) ? cleanRoot
                                                                  : cleanRoot + QLatin1Char('/');
    if (!cleanSource.startsWith(prefix))
        return storageFolder;
    // The part below the root, with its leading slash: "/Trip/day1/clip.mov".
    const QString relative = cleanSource.mid(prefix.size() - 1);
    const QString relativeFolder = QFileInfo(relative).path();
    const QString cleanStorage = QDir::cleanPath(storageFolder);
    // With storage "/out", "/Trip/day1" gives "/out/Trip/day1". A file directly in the root has
    // the folder "/", which cleans back to "/out" and passes the next test by equality.
    const QString folder = QDir::cleanPath(cleanStorage + relativeFolder);
    if (folder != cleanStorage && !folder.startsWith(joinPath(cleanStorage, QString())))
        return storageFolder;
    return folder;
}

QString baseNameOf(const QString &fileName)
{
    const int slash = fileName.lastIndexOf(QLatin1Char('/'));
    const QString name = fileName.mid(slash + 1);
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    // A dot in first place belongs to the name, so ".clip" stays whole.
    return dot > 0 ? name.left(dot) : name;
}

bool isSameFile(const QString &a, const QString &b)
{
    if (pathStatus(a).exists && pathStatus(b).exists)
        return canonicalPath(a) == canonicalPath(b);
    return absolutePathOf(a) == absolutePathOf(b);
}

} // namespace tagmoor::videotools
