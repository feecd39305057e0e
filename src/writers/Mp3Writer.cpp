#include "writers/Mp3Writer.h"

#include "platform/Log.h"
#include "writers/AudioFrames.h"
#include "writers/OutputDateRule.h"
#include "writers/SafeFileOps.h"
#include "writers/WriteTracker.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <sys/xattr.h>

namespace tagmoor::writers {

void removeWhereFromMetadata(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    for (const char *attribute : {"user.xdg.origin.url", "user.xdg.referrer.url"}) {
        if (::removexattr(name.constData(), attribute) != 0)
            qCInfo(lcWriter).noquote() << "Error removing attribute" << attribute << "from" << path << ":"
                                       << std::strerror(errno);
    }
}

bool Mp3Writer::write(const IKImageItem &item, const QString &output, const QList<Id3Frame> &frames,
                      const QString &createdText, const QString &oldCreated, bool removeOrigin)
{
    const QString source = item.filePath();
    const FileDatePair sourceDates = readFileDates(m_env.fileDates, source);
    if (!ensureParentFolder(output))
        return false;
    const QString temporary = makeTemporaryNear(output);
    if (temporary.isEmpty())
        return false;
    QFile::remove(temporary);
    if (!QFile::copy(source, temporary)) {
        qCWarning(lcWriter) << "cannot copy" << source;
        QFile::remove(temporary);
        return false;
    }
    QFile(temporary).setPermissions(QFile(temporary).permissions() | QFileDevice::WriteOwner);
    QString error;
    if (!m_env.id3.replaceTags(temporary, frames, &error)) {
        qCWarning(lcWriter) << "cannot write the tag of" << output << error;
        QFile::remove(temporary);
        return false;
    }
    if (!commitTemporary(temporary, output))
        return false;
    applyFileDates(m_env.fileDates, output, outputDates(createdText, oldCreated, sourceDates));
    if (removeOrigin)
        removeWhereFromMetadata(output);
    m_env.tracker.reveal(output);
    return true;
}

void Mp3Writer::SaveChangedMp3MetadateItem(const IKImageItem &item, const QString &output, const AudioPane &pane)
{
    write(item, output, mp3FramesFromPane(pane, item.fileImage()), pane[AudioField::CreatedDate],
          pane.oldValue(AudioField::CreatedDate), false);
}

void Mp3Writer::SetMp3MetadateItem(const IKImageItem &item, const QString &output, const AudioPane &pane,
                                   const QString &dateText)
{
    const QString date = dateText.isNull() ? QStringLiteral("") : dateText;
    write(item, output, mp3FramesFromPane(pane, item.fileImage(), date), date, pane.oldValue(AudioField::CreatedDate),
          false);
}

void Mp3Writer::ReloadMp3MetadateItem(const IKImageItem &item, const MetadataEntry &entry, const QString &output,
                                      const AudioPane &pane)
{
    write(item, output, mp3FramesFromEntry(entry), entry.textOrEmpty(QStringLiteral("Created Date")),
          pane.oldValue(AudioField::CreatedDate), false);
}

void Mp3Writer::RemoveMp3metadataItem(const IKImageItem &item, const QString &output, const AudioPane &pane)
{
    // Frames with empty texts would only leave empty tags behind: none are written.
    write(item, output, {}, pane[AudioField::CreatedDate], pane.oldValue(AudioField::CreatedDate), true);
}

} // namespace tagmoor::writers
