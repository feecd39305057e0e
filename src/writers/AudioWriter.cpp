/*
 * Each audio write here comes down to a pair: a metadata item list for an M4A export and the same
 * fields as a native tag edit. The save, date, reload, removal and creation-date steps build that
 * pair, then exportOrNative chooses between the export and a tagged copy in the source's own
 * format. The outcome reaches the caller only through the done callback, which may run after the
 * call has returned and on another thread. The FLAC entry points bypass this path and hand over to
 * FlacWriter.
 */
#include "writers/AudioWriter.h"

#include "platform/Log.h"
#include "platform/media/MediaAsset.h"
#include "writers/DateItems.h"
#include "writers/Exporter.h"
#include "writers/FileFormat.h"
#include "writers/FlacWriter.h"
#include "writers/NativeTagCopy.h"
#include "writers/VideoItems.h"

#include <thread>

namespace tagmoor::writers {

namespace {

// The result of an export, as the writers report it.
WriteResult exportResult(const ExportOutcome &outcome, const FileDatePair &dates)
{
    return outcome.completed() ? WriteResult::writtenWith(dates, outcome.notes) : WriteResult::failed(failureReason(outcome));
}

} // namespace

QString audioOutputName(const QString &sourcePath, const QString &fileName)
{
    // A source without a row in the format table keeps fileName unchanged.
    const FileFormat *format = formatOf(sourcePath, WriterKind::AudioExport);
    return format ? outputFileName(format->output, fileName) : fileName;
}

// The export takes write.items and the native copy takes write.edit, so a caller must fill both
// with the same change. createdText and oldCreated count only when useDateRule is set. The
// environment is held by reference in work that outlives this call, so it must stay alive until
// done has run.
void AudioWriter::exportOrNative(const IKImageItem &item, const QString &output, const AudioWrite &write,
                                 NativeStep step, const QString &createdText, const QString &oldCreated,
                                 bool useDateRule, WriteDone done)
{
    const QString source = item.filePath();
    // The dates are read from the source before anything is written, and both the export and the
    // native copy report this one pair.
    const FileDatePair sourceDates = readFileDates(m_env.fileDates, source);
    const FileDatePair dates = useDateRule ? outputDates(createdText, oldCreated, sourceDates) : sourceDates;
    // The lambda may run after this function has returned, hence the copies of paths, edit and
    // dates; only the environment is a reference.
    WriterEnvironment &env = m_env;
    // The same fields in a copy of the source's own format, for what M4A cannot hold.
    const auto nativeCopy = [&env, source, output, write, step, dates]() -> WriteResult {
        // An empty string from nativeTagCopy means success; any other text is the failure reason.
        const QString failure = nativeTagCopy(env, source, output, write.edit, step == NativeStep::Strip);
        return failure.isEmpty() ? WriteResult::retaggedWith(dates) : WriteResult::failed(failure);
    };
    // Sound M4A cannot hold goes into a copy of the source's own kind.
    const FileFormat *format = formatOf(source, WriterKind::AudioExport);
    // A source without a format row is not stopped here: it goes on to the export.
    if (format && format->content == Content::OwnKindSound) {
        // Known up front: no export to fail first (and no warning for an expected path).
        qCDebug(lcWriter) << "M4A cannot hold the sound of" << source << "- writing a copy of its own kind";
        // The copy runs on a detached thread, so done is called from that thread and not from the
        // caller's.
        std::thread([nativeCopy, done] { done(nativeCopy()); }).detach();
        return;
    }
    // A copy of the source's own kind never lands under the M4A name given for the export.
    const bool renamed = pathExtension(output).compare(pathExtension(source), Qt::CaseInsensitive) != 0;
    // The last argument is false for a removal and true for an edit.
    env.exporter.start({source, output, write.items, media::OutputFileType::AppleM4A, step != NativeStep::Strip},
                       [nativeCopy, done, renamed, dates](const ExportOutcome &outcome) {
                           // The native copy steps in only when the export ended as Failed and the
                           // output kept the source's extension. For "a.m4a" written to "b.M4A"
                           // the extensions match without regard to case, so it may; for "a.aac"
                           // written to "a.m4a" the failure is reported instead. Any other
                           // unfinished status is reported as it is.
                           if (!outcome.completed() && outcome.status == media::ExportStatus::Failed && !renamed)
                               done(nativeCopy());
                           else
                               done(exportResult(outcome, dates));
                       });
}

void AudioWriter::save(const IKImageItem &record, const QString &output, const SaveInputs &inputs, WriteDone done)
{
    // The source's items are needed here because the builder returns the complete export list,
    // carried-over items included.
    const auto asset = media::MediaAsset::open(record.filePath());
    exportOrNative(record, output, buildAudioSaveItems(inputs.audio, inputs.flags, asset->metadata(), record.fileImage()),
                   NativeStep::Edit, inputs.audio[AudioField::CreatedDate],
                   inputs.audio.oldValue(AudioField::CreatedDate), true, std::move(done));
}

void AudioWriter::setDate(const IKImageItem &record, const QString &output, const QString &dateText, WriteDone done)
{
    // Only the date changes: a pane whose every text equals its old value adds
    // nothing, and the source's own items carry over.
    AudioPane untouched;
    // The texts must be empty but not null before they are copied to the old values: a null old
    // value differs from every text, so each field would pass the change test and be written out
    // empty.
    untouched.text.fill(QStringLiteral(""));
    untouched.old = untouched.text;
    const auto asset = media::MediaAsset::open(record.filePath());
    // The null QImage stands for no new artwork.
    exportOrNative(record, output, buildAudioDateItems(untouched, asset->metadata(), QImage(), dateText),
                   NativeStep::Edit, dateText, QString(), true, std::move(done));
}

void AudioWriter::reload(const IKImageItem &record, const MetadataEntry &entry, const QString &output,
                         const SaveInputs &own, WriteDone done)
{
    const auto asset = media::MediaAsset::open(record.filePath());
    // The created date follows the entry's text, measured against the pane's old value, so a
    // reload passes the date rule in the same way as a save.
    exportOrNative(record, output, buildAudioReloadItems(entry, own.audio, asset->metadata()), NativeStep::Edit,
                   entry.textOrEmpty(QStringLiteral("Created Date")), own.audio.oldValue(AudioField::CreatedDate),
                   true, std::move(done));
}

void AudioWriter::remove(const IKImageItem &record, const QString &output, const SaveInputs &inputs, WriteDone done)
{
    // Both the item list and the native edit are empty; the Strip step is what turns this into a
    // removal. The pane supplies only the created date for the date rule.
    exportOrNative(record, output, {}, NativeStep::Strip, inputs.audio[AudioField::CreatedDate],
                   inputs.audio.oldValue(AudioField::CreatedDate), true, std::move(done));
}

void AudioWriter::writeCreationDate(const IKImageItem &item, const QString &output, WriteDone done)
{
    const QString source = item.filePath();
    // The text comes from the file's creation date, not from its tags, and is empty when that date
    // is invalid.
    const QString text = creationDateCommandText(readFileDates(m_env.fileDates, source).creation);
    const auto asset = media::MediaAsset::open(source);
    AudioWrite write;
    write.items = creationDateCommandItems(asset->metadata(), text);
    bool hadDate = false;
    // The native edit gets a date only if the source already had a date item, in step with
    // creationDateCommandItems, which replaces date items but adds none.
    for (const media::MetadataItem &i : asset->metadata())
        hadDate = hadDate || isDateIdentifier(i.identifier());
    if (hadDate && !text.isEmpty())
        write.edit.texts.append({AudioField::RecordDate, text});
    // With the date rule off the two empty created texts are never looked at, and the output
    // reports the source's own dates.
    exportOrNative(item, output, write, NativeStep::Edit, {}, {}, false, std::move(done));
}

void AudioWriter::SaveChangedAuidoExifDateItem(const IKImageItem &item, const QString &output, const SaveInputs &inputs)
{
    save(item, output, inputs, beginWrite(m_env, item.filePath(), output));
}

// Only dateText takes effect, since setDate builds its own unchanged pane.
void AudioWriter::SetAuidoExifDateItem(const IKImageItem &item, const QString &output, const AudioPane &,
                                       const QString &dateText)
{
    setDate(item, output, dateText, beginWrite(m_env, item.filePath(), output));
}

void AudioWriter::ReloadChangedAuidoExifDateItem(const IKImageItem &item, const MetadataEntry &entry,
                                                 const QString &output, const AudioPane &pane)
{
    // The braces fill SaveInputs in order: default flags, the audio pane, an empty video pane. The
    // reload path reads just the audio part.
    reload(item, entry, output, {{}, pane, {}}, beginWrite(m_env, item.filePath(), output));
}

void AudioWriter::RemoveAuidoExifDateItem(const IKImageItem &item, const QString &output, const AudioPane &pane)
{
    remove(item, output, {{}, pane, {}}, beginWrite(m_env, item.filePath(), output));
}

void AudioWriter::SaveChangedFlaCAuidoExifItem(const IKImageItem &item, const QString &output, const AudioPane &pane)
{
    // The FlacWriter is a temporary that ends with this statement, so work it leaves running may
    // rely on the environment but not on the writer object. The flags stay at their defaults
    // because the FLAC save goes by the change test alone.
    FlacWriter(m_env).save(item, output, {{}, pane, {}}, beginWrite(m_env, item.filePath(), output));
}

void AudioWriter::SetFlaCAuidoExifItem(const IKImageItem &item, const QString &output, const AudioPane &,
                                       const ChangeFlags &, const QString &dateText)
{
    FlacWriter(m_env).setDate(item, output, dateText, beginWrite(m_env, item.filePath(), output));
}

void AudioWriter::ReloadChangedFlaCAuidoExifItem(const IKImageItem &item, const MetadataEntry &entry,
                                                 const QString &output, const AudioPane &pane)
{
    FlacWriter(m_env).reload(item, entry, output, {{}, pane, {}}, beginWrite(m_env, item.filePath(), output));
}

} // namespace tagmoor::writers
