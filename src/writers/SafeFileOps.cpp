/*
 * Copies, moves and writes files so that the destination holds either the old file or the finished
 * one. New content goes to a TemporaryOutput beside the target and takes the target's name only
 * through commit(true), the last step, so a failure before it returns with the target untouched.
 * editedCopy is writtenOutput with copyInto and the caller's edit as its write step. writeNewFile
 * hands the reason for a failure to its caller through error instead of logging it.
 */
#include "writers/SafeFileOps.h"

#include "platform/Log.h"
#include "platform/NativeFile.h"
#include "platform/export/FileOperations.h"
#include "platform/export/TemporaryOutput.h"
#include "writers/OutputPathPlanner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

namespace tagmoor::writers {

bool ensureParentFolder(const QString &path)
{
    return makePath(QFileInfo(path).absolutePath());
}

bool copyReplacing(const QString &source, const QString &destination)
{
    // Compared in normalised form, so that two spellings of one path count as the same file;
    // otherwise the copy would replace the very file it reads. The result then only says whether
    // that file exists.
    if (normalisedPath(source) == normalisedPath(destination))
        return pathStatus(source).exists;
    if (!ensureParentFolder(destination))
        return false;
    const media::FileResult result = media::copyFile(source, destination, true);
    if (!result.ok)
        qCWarning(lcWriter) << "cannot copy" << source << "to" << destination << result.error;
    return result.ok;
}

bool copyIfMissing(const QString &source, const QString &destination)
{
    if (pathStatus(destination).exists)
        return true;
    return copyReplacing(source, destination);
}

bool moveReplacing(const QString &source, const QString &destination)
{
    const media::FileResult result = media::moveFile(source, destination, true);
    if (!result.ok)
        qCWarning(lcWriter) << "cannot move" << source << "to" << destination << result.error;
    return result.ok;
}

bool putOutputInPlace(const QString &finished, const QString &output)
{
    if (media::renameReplacing(finished, output))
        return true;
    qCWarning(lcWriter) << "cannot move" << finished << "to" << output << std::strerror(errno);
    return false;
}

bool writtenOutput(const QString &output, const std::function<bool(const QString &)> &write)
{
    if (!ensureParentFolder(output))
        return false;
    media::TemporaryOutput temporary(output);
    if (!temporary.isValid()) {
        qCWarning(lcWriter) << temporary.error();
        return false;
    }
    if (!write(temporary.path()))
        return false;
    if (!temporary.commit(true)) {
        qCWarning(lcWriter) << temporary.error();
        return false;
    }
    return true;
}

bool copyInto(const QString &base, const QString &copy)
{
    const media::FileResult copied = media::copyFile(base, copy, true);
    if (!copied.ok) {
        qCWarning(lcWriter) << "cannot copy" << base << copied.error;
        return false;
    }
    // A copy without the owner's write bit could not be opened for editing; the other permission
    // bits stay as they are.
    QFile(copy).setPermissions(QFile(copy).permissions() | QFileDevice::WriteOwner);
    return true;
}

bool editedCopy(const QString &base, const QString &output, const std::function<bool(const QString &)> &edit)
{
    // The && keeps edit from running on a copy that failed, and a false from either makes
    // writtenOutput return without a commit.
    return writtenOutput(output, [&](const QString &copy) { return copyInto(base, copy) && edit(copy); });
}

bool writeNewFile(const QString &path, const QByteArray &data, QString *error)
{
    if (!ensureParentFolder(path)) {
        *error = QStringLiteral("the folder could not be created");
        return false;
    }
    media::TemporaryOutput temporary(path);
    if (!temporary.isValid()) {
        *error = temporary.error();
        return false;
    }
    QFile file(temporary.path());
    // A short write counts as a failure, and flush brings out errors of buffered data while the
    // old file still stands.
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.flush()) {
        *error = file.errorString();
        return false;
    }
    file.close();
    if (!temporary.commit(true)) {
        *error = temporary.error();
        return false;
    }
    return true;
}

} // namespace tagmoor::writers
