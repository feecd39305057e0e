/*
 * Produces MP3 copies with edited or removed tags; the public methods differ only in the frames,
 * tag mode and date texts they hand to write(). There the source's dates are read, the folder is
 * made, the copy is written, and only then are its dates set and the output revealed. A failure in
 * the folder or tag step is reported to the tracker and ends the write before anything is
 * revealed.
 */
#include "writers/Mp3Writer.h"

#include "platform/Log.h"
#include "writers/AudioFrames.h"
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

bool Mp3Writer::write(const IKImageItem &item, const QString &output, const QList<Id3Frame> &frames, Tags tags,
                      const QString &createdText, const QString &oldCreated)
{
    const QString source = item.filePath();
    // Read before anything is written; outputDates() falls back on them when the date text decides
    // nothing.
    const FileDatePair sourceDates = readFileDates(m_env.fileDates, source);
    if (!ensureParentFolder(output)) {
        m_env.tracker.fail(source, output, QStringLiteral("the storage folder could not be created"));
        return false;
    }
    QString error;
    if (!m_env.id3.writeCopy(source, output, frames, tags == Tags::Edit, &error)) {
        m_env.tracker.fail(source, output, error.isEmpty() ? QStringLiteral("the ID3 tag could not be written") : error);
        return false;
    }
    // Has to follow the copy, since writing the file sets a new modification date. A date that
    // cannot be set is logged and does not fail the write.
    applyFileDates(m_env.fileDates, output, outputDates(createdText, oldCreated, sourceDates));
    if (tags == Tags::Strip)
        removeWhereFromMetadata(output);
    m_env.tracker.reveal(output);
    return true;
}

void Mp3Writer::SaveChangedMp3MetadateItem(const IKImageItem &item, const QString &output, const AudioPane &pane,
                                           const ChangeFlags &flags)
{
    write(item, output, mp3FramesFromPane(pane, flags, item.fileImage()), Tags::Edit, pane[AudioField::CreatedDate],
          pane.oldValue(AudioField::CreatedDate));
}

void Mp3Writer::SetMp3MetadateItem(const IKImageItem &item, const QString &output, const AudioPane &pane,
                                   const QString &dateText)
{
    // Only the date changes: each file keeps its own frames and pictures; the date also gives the file dates.
    const QString date = dateText.isNull() ? QStringLiteral("") : dateText;
    // The null old value equals nothing, so the date is treated as changed and parsed even if it
    // matches the source's own.
    write(item, output, {{"TRDA", date, {}, {}}}, Tags::Edit, date, QString());
}

void Mp3Writer::ReloadMp3MetadateItem(const IKImageItem &item, const MetadataEntry &entry, const QString &output,
                                      const AudioPane &own)
{
    // A "Created Date" equal to the file's own old value leaves the source's file dates in place.
    write(item, output, mp3FramesFromEntry(entry, own), Tags::Edit, entry.textOrEmpty(QStringLiteral("Created Date")),
          own.oldValue(AudioField::CreatedDate));
}

void Mp3Writer::RemoveMp3metadataItem(const IKImageItem &item, const QString &output, const AudioPane &pane)
{
    // Stripping passes no frames, but a newly typed created date still sets the file dates of the
    // copy.
    write(item, output, {}, Tags::Strip, pane[AudioField::CreatedDate], pane.oldValue(AudioField::CreatedDate));
}

} // namespace tagmoor::writers
