#include "writers/SafeFileOps.h"

#include "platform/Log.h"
#include "writers/OutputPathPlanner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tagmoor::writers {

QString makeTemporaryNear(const QString &destination)
{
    const QFileInfo info(destination);
    QByteArray templ = QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName()
                                         + QStringLiteral(".XXXXXX"));
    const int fd = ::mkstemp(templ.data());
    if (fd < 0) {
        qCWarning(lcWriter) << "cannot create a temporary file for" << destination << std::strerror(errno);
        return {};
    }
    ::fchmod(fd, 0644);
    ::close(fd);
    return QFile::decodeName(templ);
}

bool commitTemporary(const QString &temporary, const QString &destination, QString *error)
{
    if (::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(destination).constData()) == 0)
        return true;
    const QString why = QString::fromLocal8Bit(std::strerror(errno));
    if (error)
        *error = why;
    qCWarning(lcWriter) << "cannot move" << temporary << "to" << destination << why;
    QFile::remove(temporary);
    return false;
}

bool ensureParentFolder(const QString &path)
{
    return QDir().mkpath(QFileInfo(path).absolutePath());
}

bool copyReplacing(const QString &source, const QString &destination, QString *error)
{
    if (normalisedPath(source) == normalisedPath(destination))
        return QFileInfo::exists(source);
    if (!ensureParentFolder(destination))
        return false;
    const QString temporary = makeTemporaryNear(destination);
    if (temporary.isEmpty())
        return false;
    QFile::remove(temporary);
    if (!QFile::copy(source, temporary)) {
        if (error)
            *error = QStringLiteral("cannot copy %1").arg(source);
        qCWarning(lcWriter) << "cannot copy" << source << "to" << destination;
        QFile::remove(temporary);
        return false;
    }
    QFile(temporary).setPermissions(QFile(source).permissions() | QFileDevice::WriteOwner);
    return commitTemporary(temporary, destination, error);
}

bool copyIfMissing(const QString &source, const QString &destination)
{
    if (QFileInfo::exists(destination))
        return true;
    return copyReplacing(source, destination);
}

} // namespace tagmoor::writers
