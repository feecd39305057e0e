#include "writers/AudioWriter.h"

#include "model/FileTypes.h"
#include "platform/FileDates.h"
#include "platform/Log.h"
#include "platform/media/AudioFile.h"
#include "platform/export/OutputFormat.h"
#include "platform/export/SourceProbe.h"
#include "platform/media/MediaAsset.h"
#include "writers/DateItems.h"
#include "writers/Exporter.h"
#include "writers/FileFormat.h"
#include "writers/DateOnlyCopy.h"
#include "writers/OutputDateRule.h"
#include "writers/SafeFileOps.h"
#include "writers/VideoItems.h"
#include "writers/WriteTracker.h"

#include <QFile>
#include <QFileInfo>
#include <thread>

namespace tagmoor::writers {

namespace {

// True unless the source's sound streams are known not to fit an M4A file
// (PCM, Vorbis, Opus, WMA, FLAC...); an unreadable source is left to the export.
bool m4aCanHoldAudioOf(const QString &source)
{
    const media::ProbedSource probed = media::probeSource(source);
    if (!probed.ok)
        return true;
    for (const media::ProbedStream &stream : probed.streamsOf(media::MediaType::Audio))
        if (!media::canHoldCodec(media::OutputFileType::AppleM4A, stream.codecName, false))
            return false;
    return true;
}

// A copy of source at output with the edit applied (or every tag stripped)
// through TagLib; the reason when nothing could be written, else empty.
QString nativeTagCopy(WriterEnvironment &env, const QString &source, const QString &output, const NativeTagEdit &edit,
                      bool strip)
{
    QString error;
    const bool ok = editedCopy(source, output, [&](const QString &copy) {
        return strip ? env.nativeTags.stripAll(copy, &error) : env.nativeTags.applyEdit(copy, edit, &error);
    });
    if (ok)
        return {};
    return error.isEmpty() ? QStringLiteral("the copy could not be written") : error;
}

} // namespace

QString audioOutputName(const QString &sourcePath, const QString &fileName)
{
    const FileFormat *format = formatOf(sourcePath);
    return format && format->reader == MediaKind::Audio ? outputFileName(format->saved, fileName) : fileName;
}

void AudioWriter::exportOrNative(const IKImageItem &item, const QString &output, const AudioWrite &write,
                                 NativeStep step, const QString &createdText, const QString &oldCreated,
                                 bool useDateRule)
{
    const QString source = item.filePath();
    const FileDatePair sourceDates = readFileDates(m_env.fileDates, source);
    WriterEnvironment &env = m_env;
    // The same fields in a copy of the source's own format, for what M4A cannot hold;
    // the reason it could not be written, or an empty text.
    const auto nativeCopy = [&env, source, output, write, step]() -> QString {
        return nativeTagCopy(env, source, output, write.edit, step == NativeStep::Strip);
    };
    const auto finish = [&env, source, output, sourceDates, createdText, oldCreated, useDateRule](const QString &failure) {
        if (failure.isEmpty()) {
            applyFileDates(env.fileDates, output,
                           useDateRule ? outputDates(createdText, oldCreated, sourceDates) : sourceDates);
            env.tracker.reveal(output);
        } else {
            env.tracker.fail(source, output, failure);
        }
        env.tracker.finish();
    };
    env.tracker.begin();
    if (!m4aCanHoldAudioOf(source)) {
        // Known up front: no export to fail first (and no warning for an expected path).
        qCDebug(lcWriter) << "M4A cannot hold the sound of" << source << "- writing a copy of its own kind";
        std::thread([nativeCopy, finish] { finish(nativeCopy()); }).detach();
        return;
    }
    // A copy of the source's own kind never lands under the M4A name given for the export.
    const bool renamed = pathExtension(output).compare(pathExtension(source), Qt::CaseInsensitive) != 0;
    env.exporter.start({source, output, write.items, media::OutputFileType::AppleM4A, step != NativeStep::Strip},
                       [nativeCopy, finish, renamed](const ExportOutcome &outcome) {
                           if (outcome.completed())
                               finish({});
                           else if (outcome.status == media::ExportStatus::Failed && !renamed)
                               finish(nativeCopy());
                           else
                               finish(failureReason(outcome));
                       });
}

void AudioWriter::SaveChangedAuidoExifDateItem(const IKImageItem &item, const QString &output, const SaveInputs &inputs)
{
    const auto asset = media::MediaAsset::open(item.filePath());
    exportOrNative(item, output, buildAudioSaveItems(inputs.audio, inputs.flags, asset->metadata(), item.fileImage()),
                   NativeStep::Edit, inputs.audio[AudioField::CreatedDate],
                   inputs.audio.oldValue(AudioField::CreatedDate), true);
}

void AudioWriter::SetAuidoExifDateItem(const IKImageItem &item, const QString &output, const AudioPane &pane,
                                       const QString &dateText)
{
    // Only the date changes: a pane whose every text equals its old value adds
    // nothing, and the source's own items carry over.
    AudioPane untouched;
    untouched.text.fill(QStringLiteral(""));
    untouched.old = untouched.text;
    const auto asset = media::MediaAsset::open(item.filePath());
    exportOrNative(item, output, buildAudioDateItems(untouched, asset->metadata(), QImage(), dateText),
                   NativeStep::Edit, dateText, QString(), true);
}

void AudioWriter::ReloadChangedAuidoExifDateItem(const IKImageItem &item, const MetadataEntry &entry,
                                                 const QString &output, const AudioPane &pane)
{
    const auto asset = media::MediaAsset::open(item.filePath());
    exportOrNative(item, output, buildAudioReloadItems(entry, pane, asset->metadata()), NativeStep::Edit,
                   entry.textOrEmpty(QStringLiteral("Created Date")), pane.oldValue(AudioField::CreatedDate), true);
}

void AudioWriter::RemoveAuidoExifDateItem(const IKImageItem &item, const QString &output, const AudioPane &pane)
{
    exportOrNative(item, output, {}, NativeStep::Strip, pane[AudioField::CreatedDate],
                   pane.oldValue(AudioField::CreatedDate), true);
}

void AudioWriter::writeCreationDate(const IKImageItem &item, const QString &output)
{
    const QString source = item.filePath();
    const FileDatePair sourceDates = readFileDates(m_env.fileDates, source);
    const QString text = creationDateCommandText(sourceDates.creation);
    const auto asset = media::MediaAsset::open(source);
    AudioWrite write;
    write.items = creationDateCommandItems(asset->metadata(), text);
    bool hadDate = false;
    for (const media::MetadataItem &i : asset->metadata())
        hadDate = hadDate || isDateIdentifier(i.identifier());
    if (hadDate && !text.isEmpty())
        write.edit.texts.append({AudioField::RecordDate, text});
    if (isVideoFile(source) && !isAudioFile(source)) {
        // A video stays a movie: its date items rewritten, no M4A container.
        bool quickTime = false;
        for (const media::MetadataItem &i : write.items)
            quickTime = quickTime || i.identifier() == QLatin1String("mdta/com.apple.quicktime.creationdate");
        WriterEnvironment &env = m_env;
        env.tracker.begin();
        env.exporter.start({source, output, write.items, videoSaveOutputType(source, output, quickTime)},
                           [&env, source, output, sourceDates](const ExportOutcome &outcome) {
                               if (outcome.completed()) {
                                   applyFileDates(env.fileDates, output, sourceDates);
                                   env.tracker.reveal(output);
                               } else {
                                   env.tracker.fail(source, output, failureReason(outcome));
                               }
                               env.tracker.finish();
                           });
        return;
    }
    exportOrNative(item, output, write, NativeStep::Edit, {}, {}, false);
}

void AudioWriter::editFlacCopy(const IKImageItem &item, const QString &output, const NativeTagEdit &edit)
{
    // Always from the source: an older output of the same name is replaced, never edited.
    const QString source = item.filePath();
    const FileDatePair sourceDates = readFileDates(m_env.fileDates, source);
    const QString failure = nativeTagCopy(m_env, source, output, edit, false);
    if (!failure.isEmpty()) {
        m_env.tracker.fail(source, output, failure);
        return;
    }
    applyFileDates(m_env.fileDates, output, sourceDates);
    m_env.tracker.reveal(output);
}

void AudioWriter::SaveChangedFlaCAuidoExifItem(const IKImageItem &item, const QString &output, const AudioPane &pane)
{
    editFlacCopy(item, output, buildFlacSaveEdit(pane, item.fileImage()));
}

void AudioWriter::SetFlaCAuidoExifItem(const IKImageItem &item, const QString &output, const AudioPane &pane,
                                       const ChangeFlags &flags, const QString &dateText)
{
    QString error;
    if (!writeDateOnlyCopy(m_env, item.filePath(), output, dateText, &error))
        m_env.tracker.fail(item.filePath(), output, error);
}

void AudioWriter::ReloadChangedFlaCAuidoExifItem(const IKImageItem &item, const MetadataEntry &entry,
                                                 const QString &output, const AudioPane &pane)
{
    editFlacCopy(item, output, buildFlacReloadEdit(entry, pane));
}

} // namespace tagmoor::writers
