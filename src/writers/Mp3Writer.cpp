/*
 * Produces the MP3 output for saving, reloading, dating and stripping. Each of the four overrides
 * turns its inputs into a frame list, a tag mode and a pair of date texts, and write() does the
 * rest. The item-named methods wrap an override, passing the completion from beginWrite. Output
 * dates are not set here: they travel in the WriteResult given to done, which each path through
 * write() calls once.
 */
#include "writers/Mp3Writer.h"

#include "platform/Log.h"
#include "writers/AudioFrames.h"
#include "writers/SafeFileOps.h"

#include "platform/export/FileOperations.h"

namespace tagmoor::writers {

void removeWhereFromMetadata(const QString &path)
{
    const media::FileResult result = media::removeDownloadOrigin(path);
    if (!result.ok)
        qCInfo(lcWriter).noquote() << result.error;
}

void Mp3Writer::write(const IKImageItem &item, const QString &output, const QList<Id3Frame> &frames, Tags tags,
                      const QString &createdText, const QString &oldCreated, const WriteDone &done)
{
    const QString source = item.filePath();
    // outputDates falls back on these when the created text equals the old one or parses in
    // neither date form.
    const FileDatePair sourceDates = readFileDates(m_env.fileDates, source);
    if (!ensureParentFolder(output))
        return done(WriteResult::failed(QStringLiteral("the storage folder could not be created")));
    QString error;
    // The flag is true for Edit, where the source's other frames stay; Strip passes false with an
    // empty frame list.
    if (!m_env.id3.writeCopy(source, output, frames, tags == Tags::Edit, &error))
        return done(WriteResult::failed(error, QStringLiteral("the ID3 tag could not be written")));
    // Needs the finished output, and touches only the copy. A failure is just logged, so the write
    // still counts as done.
    if (tags == Tags::Strip)
        removeWhereFromMetadata(output);
    done(WriteResult::retaggedWith(outputDates(createdText, oldCreated, sourceDates)));
}

void Mp3Writer::save(const IKImageItem &record, const QString &output, const SaveInputs &inputs, WriteDone done)
{
    const AudioPane &pane = inputs.audio;
    write(record, output, mp3FramesFromPane(pane, inputs.flags, record.fileImage()), Tags::Edit,
          pane[AudioField::CreatedDate], pane.oldValue(AudioField::CreatedDate), done);
}

void Mp3Writer::setDate(const IKImageItem &record, const QString &output, const QString &dateText, WriteDone done)
{
    // Only the date changes: each file keeps its own frames and pictures; the date also gives the file dates.
    const QString date = dateText.isNull() ? QStringLiteral("") : dateText;
    // The null old value equals nothing, so the date always counts as changed. An empty text
    // cannot be parsed and leaves the file with the source's dates.
    write(record, output, {{"TRDA", date, {}, {}}}, Tags::Edit, date, QString(), done);
}

void Mp3Writer::reload(const IKImageItem &record, const MetadataEntry &entry, const QString &output,
                       const SaveInputs &own, WriteDone done)
{
    // An entry without "Created Date" yields empty text, which ends in the source's dates, not in
    // an error.
    write(record, output, mp3FramesFromEntry(entry, own.audio), Tags::Edit,
          entry.textOrEmpty(QStringLiteral("Created Date")), own.audio.oldValue(AudioField::CreatedDate), done);
}

void Mp3Writer::remove(const IKImageItem &record, const QString &output, const SaveInputs &inputs, WriteDone done)
{
    // The tag goes, but a created date changed in the pane still decides the file dates.
    write(record, output, {}, Tags::Strip, inputs.audio[AudioField::CreatedDate],
          inputs.audio.oldValue(AudioField::CreatedDate), done);
}

void Mp3Writer::SaveChangedMp3MetadateItem(const IKImageItem &item, const QString &output, const AudioPane &pane,
                                           const ChangeFlags &flags)
{
    save(item, output, {flags, pane, {}}, beginWrite(m_env, item.filePath(), output));
}

void Mp3Writer::SetMp3MetadateItem(const IKImageItem &item, const QString &output, const AudioPane &,
                                   const QString &dateText)
{
    setDate(item, output, dateText, beginWrite(m_env, item.filePath(), output));
}

void Mp3Writer::ReloadMp3MetadateItem(const IKImageItem &item, const MetadataEntry &entry, const QString &output,
                                      const AudioPane &own)
{
    // reload() reads only the audio pane, for the texts to compare and the old date, so flags stay
    // at their defaults.
    reload(item, entry, output, {{}, own, {}}, beginWrite(m_env, item.filePath(), output));
}

void Mp3Writer::RemoveMp3metadataItem(const IKImageItem &item, const QString &output, const AudioPane &pane)
{
    remove(item, output, {{}, pane, {}}, beginWrite(m_env, item.filePath(), output));
}

} // namespace tagmoor::writers
