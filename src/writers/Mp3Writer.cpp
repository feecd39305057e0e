#include "writers/Mp3Writer.h"

#include "platform/Log.h"
#include "writers/AudioFrames.h"
#include "writers/DateOnlyCopy.h"
#include "writers/OutputDateRule.h"
#include "writers/SafeFileOps.h"
#include "writers/WriteTracker.h"

#include "platform/export/FileOperations.h"

namespace tagmoor::writers {

void removeWhereFromMetadata(const QString &path)
{
    const media::FileResult result = media::removeDownloadOrigin(path);
    if (!result.ok)
        qCInfo(lcWriter).noquote() << result.error;
}

bool Mp3Writer::write(const IKImageItem &item, const QString &output, const QList<Id3Frame> &frames,
                      const QString &createdText, const QString &oldCreated, bool removeOrigin)
{
    const QString source = item.filePath();
    const FileDatePair sourceDates = readFileDates(m_env.fileDates, source);
    if (!ensureParentFolder(output))
        return false;
    QString error;
    if (!m_env.id3.writeCopy(source, output, frames, &error)) {
        qCWarning(lcWriter) << "cannot write" << output << error;
        return false;
    }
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
    // Only the date changes: each file keeps its own tags and pictures.
    writeDateOnlyCopy(m_env, item.filePath(), output, dateText.isNull() ? QStringLiteral("") : dateText);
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
