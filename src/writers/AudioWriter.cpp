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

// Information-dictionary keys of the FLAC writers.
QString infoKeyFor(AudioField field)
{
    switch (field) {
    case AudioField::Title: return QStringLiteral("title");
    case AudioField::Subtitle: return QStringLiteral("subtitle");
    case AudioField::Album: return QStringLiteral("album");
    case AudioField::Artist: return QStringLiteral("artist");
    case AudioField::Composer: return QStringLiteral("composer");
    case AudioField::RecordDate: return QStringLiteral("recorded date");
    case AudioField::ReleaseYear: return QStringLiteral("year");
    case AudioField::Copyright: return QStringLiteral("copyright");
    case AudioField::Comments: return QStringLiteral("comments");
    case AudioField::Lyrics: return QStringLiteral("lyricist");
    default: return {};
    }
}

// The FLAC procedure on one file: read the information dictionary, set the
// edited keys, write it back, then the artwork. Failures are logged and the
// next step still runs.
void editInformationDictionary(const QString &path, const NativeTagEdit &edit)
{
    const std::unique_ptr<media::AudioFile> file = media::AudioFile::open(path, media::AudioFile::ReadWrite);
    if (!file)
        return;
    QVariantMap info = file->infoDictionary().value_or(QVariantMap());
    for (const auto &[field, text] : edit.texts) {
        const QString key = infoKeyFor(field);
        if (!key.isEmpty())
            info.insert(key, text);
    }
    if (!file->setInfoDictionary(info))
        qCWarning(lcAudio) << "AudioFileSetProperty failed for property info dictionary:" << path;
    if (edit.artwork && !file->setAlbumArtwork(edit.artwork->data))
        qCWarning(lcAudio) << "AudioFileSetProperty failed for album artwork:" << path;
}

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

} // namespace

void AudioWriter::exportOrNative(const IKImageItem &item, const QString &output, const AudioWrite &write,
                                 NativeStep step, const QString &createdText, const QString &oldCreated,
                                 bool useDateRule)
{
    const QString source = item.filePath();
    const FileDatePair sourceDates = readFileDates(m_env.fileDates, source);
    WriterEnvironment &env = m_env;
    // The same fields in a copy of the source's own format, for what M4A cannot hold.
    const auto nativeCopy = [&env, source, output, write, step] {
        return editedCopy(source, output, [&](const QString &copy) {
            QString error;
            const bool ok = step == NativeStep::Strip ? env.nativeTags.stripAll(copy, &error)
                                                      : env.nativeTags.applyEdit(copy, write.edit, &error);
            if (!ok)
                qCWarning(lcWriter) << "cannot write the tags of" << output << error;
            return ok;
        });
    };
    const auto finish = [&env, output, sourceDates, createdText, oldCreated, useDateRule](bool written) {
        if (written) {
            applyFileDates(env.fileDates, output,
                           useDateRule ? outputDates(createdText, oldCreated, sourceDates) : sourceDates);
            env.tracker.reveal(output);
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
    env.exporter.start({source, output, write.items, media::OutputFileType::AppleM4A},
                       [nativeCopy, finish](const ExportOutcome &outcome) {
                           bool written = outcome.completed();
                           if (outcome.status == media::ExportStatus::Failed)
                               written = nativeCopy();
                           finish(written);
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
        env.exporter.start({source, output, write.items, videoSaveOutputType(output, quickTime)},
                           [&env, output, sourceDates](const ExportOutcome &outcome) {
                               if (outcome.completed()) {
                                   applyFileDates(env.fileDates, output, sourceDates);
                                   env.tracker.reveal(output);
                               }
                               env.tracker.finish();
                           });
        return;
    }
    exportOrNative(item, output, write, NativeStep::Edit, {}, {}, false);
}

void AudioWriter::editFlacCopy(const IKImageItem &item, const QString &output, const NativeTagEdit &edit)
{
    const QString source = item.filePath();
    const FileDatePair sourceDates = readFileDates(m_env.fileDates, source);
    // A file already at the output is the one edited (a second save builds on the first).
    const QString base = QFileInfo::exists(output) ? output : source;
    const bool ok = editedCopy(base, output, [&](const QString &copy) {
        editInformationDictionary(copy, edit);
        return true; // a copy that could not be changed stays a plain copy
    });
    if (!ok)
        return;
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
    writeDateOnlyCopy(m_env, item.filePath(), output, dateText);
}

void AudioWriter::ReloadChangedFlaCAuidoExifItem(const IKImageItem &item, const MetadataEntry &entry,
                                                 const QString &output, const AudioPane &pane)
{
    editFlacCopy(item, output, buildFlacReloadEdit(entry, pane));
}

} // namespace tagmoor::writers
