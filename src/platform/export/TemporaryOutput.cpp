#include "platform/export/TemporaryOutput.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>

namespace tagmoor::media {

TemporaryOutput::TemporaryOutput(const QString &finalPath) : m_final(finalPath)
{
    const QFileInfo info(finalPath);
    if (finalPath.isEmpty() || !info.absoluteDir().exists()) {
        m_error = QStringLiteral("The output folder does not exist.");
        return;
    }
    QTemporaryFile file(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX.part"));
    file.setAutoRemove(false);
    if (!file.open()) {
        m_error = QStringLiteral("The output folder is not writable: %1").arg(file.errorString());
        return;
    }
    m_path = file.fileName();
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
}

TemporaryOutput::~TemporaryOutput()
{
    if (!m_committed && !m_path.isEmpty())
        QFile::remove(m_path);
}

bool TemporaryOutput::commit(bool replace)
{
    if (m_path.isEmpty())
        return false;
    const QByteArray from = QFile::encodeName(m_path), to = QFile::encodeName(m_final);
    const int rc = replace ? ::rename(from.constData(), to.constData())
                           : ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE);
    if (rc != 0) {
        m_error = errno == EEXIST ? QStringLiteral("A file already exists at the output path.")
                                  : QStringLiteral("The output could not be put in place: %1")
                                        .arg(QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    m_committed = true;
    return true;
}

} // namespace tagmoor::media
