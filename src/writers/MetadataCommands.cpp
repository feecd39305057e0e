#include "writers/MetadataCommands.h"

#include "platform/Log.h"
#include "platform/NativeFile.h"
#include "writers/ArtworkEncoding.h"
#include "writers/ChangeTest.h"
#include "writers/MetadataPlist.h"
#include "writers/OutputPathPlanner.h"
#include "writers/PaneEditing.h"
#include "writers/SafeFileOps.h"
#include "writers/VideoItems.h"
#include "writers/WriteTracker.h"
#include "writers/WriterChoice.h"

#include <QDir>
#include <QFileInfo>

namespace tagmoor::writers {

namespace {

QStringList sourcesOf(const QList<IKImageItemPtr> &records)
{
    QStringList paths;
    for (const IKImageItemPtr &r : records)
        if (r)
            paths << r->filePath();
    return paths;
}

} // namespace

namespace {

// Whether a field of the video pane other than the created date passes the change test.
bool videoFieldsEdited(const SaveInputs &inputs)
{
    for (int i = 0; i < kVideoFieldCount; ++i)
        if (VideoField(i) != VideoField::CreatedDate && fieldChanged(inputs.video, inputs.flags, VideoField(i)))
            return true;
    return false;
}

// The name of a saved or reloaded copy: the container the writer writes decides the extension.
QString outputName(WriterKind kind, const IKImageItem &record)
{
    switch (kind) {
    case WriterKind::Video: return isoOutputName(record.filePath(), record.fileName());
    case WriterKind::AudioExport: return audioOutputName(record.filePath(), record.fileName());
    default: return record.fileName();
    }
}

} // namespace

MetadataCommands::MetadataCommands(WriterEnvironment &env, QString storageFolder)
    : m_env(env), m_storage(std::move(storageFolder)), m_video(env), m_mp3(env), m_audio(env)
{
}

void MetadataCommands::SaveMeidaFileChangesAction(const QList<IKImageItemPtr> &records, const SaveInputs &inputs)
{
    makePath(m_storage);
    OutputPathPlanner planner(m_storage, sourcesOf(records));
    for (const IKImageItemPtr &record : records) {
        if (!record)
            continue;
        const WriterKind kind = writerFor(record->filePath());
        if (kind == WriterKind::None)
            continue;
        const QString output = planner.claim(record->filePath(), outputName(kind, *record));
        switch (kind) {
        case WriterKind::Mp3: m_mp3.SaveChangedMp3MetadateItem(*record, output, inputs.audio, inputs.flags); break;
        case WriterKind::Flac: m_audio.SaveChangedFlaCAuidoExifItem(*record, output, inputs.audio); break;
        case WriterKind::AudioExport: m_audio.SaveChangedAuidoExifDateItem(*record, output, inputs); break;
        case WriterKind::MxfCopy:
            if (videoFieldsEdited(inputs))
                m_env.tracker.note(record->filePath(), QStringLiteral("MXF files are copied without metadata"));
            m_video.copyMxf(*record, output, inputs.video[VideoField::CreatedDate],
                            inputs.video.oldValue(VideoField::CreatedDate));
            break;
        case WriterKind::Video: m_video.SaveChangedVideoExifDateAction(*record, output, inputs); break;
        case WriterKind::None: break;
        }
    }
}

void MetadataCommands::RemoveMediaFiles(const QList<IKImageItemPtr> &records, const SaveInputs &inputs,
                                        const ImportMirror &mirror)
{
    makePath(m_storage);
    OutputPathPlanner planner(m_storage, sourcesOf(records));
    for (const IKImageItemPtr &record : records) {
        if (!record)
            continue;
        switch (removalFor(record->filePath())) {
        case RemovalKind::Mp3:
            m_mp3.RemoveMp3metadataItem(*record, planner.claim(record->filePath(), record->fileName()), inputs.audio);
            break;
        case RemovalKind::Audio:
            m_audio.RemoveAuidoExifDateItem(
                *record, planner.claim(record->filePath(), audioOutputName(record->filePath(), record->fileName())),
                inputs.audio);
            break;
        case RemovalKind::Video: {
            const QString name = isoOutputName(record->filePath(), record->fileName());
            QString wanted = mirror.bImportLocalFolder
                                 ? mirroredOutputPath(m_storage, record->filePath(), mirror.bImportLocalPath)
                                 : plainOutputPath(m_storage, name);
            if (name != record->fileName()) // the mirrored path with the new extension
                wanted = QFileInfo(wanted).path() + QLatin1Char('/') + name;
            m_video.RemoveVideoExifDateAction(*record, planner.claimPath(record->filePath(), wanted), inputs.video);
            break;
        }
        case RemovalKind::None: break;
        }
    }
}

void MetadataCommands::ExportArtwork(const QList<IKImageItemPtr> &records)
{
    makePath(m_storage);
    OutputPathPlanner planner(m_storage, sourcesOf(records));
    for (const IKImageItemPtr &record : records) {
        if (!record || record->fileImage().isNull())
            continue;
        // Real JPEG bytes behind the ".jpg" name; a transparent picture keeps its alpha as PNG.
        const EncodedArtwork art = encodeArtwork(record->fileImage());
        if (art.data.isEmpty())
            continue;
        const QString name = QFileInfo(record->filePath()).fileName() + QLatin1Char('.') + art.extension;
        const QString output = planner.claim(record->filePath(), name);
        QString error;
        if (!writeNewFile(output, art.data, &error)) {
            m_env.tracker.fail(record->filePath(), output, error);
            continue;
        }
        m_env.tracker.reveal(output);
    }
}

bool MetadataCommands::ExportMetadata(const QList<IKImageItemPtr> &records)
{
    makePath(m_storage);
    const QString output = m_storage + QStringLiteral("/metadata.plist");
    if (!writeMetadataPlist(output, documentForRecords(records))) {
        m_env.tracker.fail(QString(), output, QStringLiteral("the property list could not be written"));
        return false;
    }
    m_env.tracker.reveal(output);
    return true;
}

bool MetadataCommands::ReloadMetaDataPlist(const QList<IKImageItemPtr> &records, const QString &plistPath,
                                           const SaveInputs &inputs)
{
    const auto document = readMetadataPlist(plistPath);
    if (!document)
        return false;
    makePath(m_storage);
    OutputPathPlanner planner(m_storage, sourcesOf(records) << plistPath);
    for (const IKImageItemPtr &record : records) {
        if (!record)
            continue;
        const MetadataEntry *entry = document->find(entryName(record->fileName()));
        if (!entry)
            continue;
        const WriterKind kind = writerFor(record->filePath());
        if (kind == WriterKind::None)
            continue;
        const QString output = planner.claim(record->filePath(), outputName(kind, *record));
        // Each file's entry is compared with the file's own values, not with
        // the pane of whichever record is shown: an unchanged entry writes nothing.
        SaveInputs own = inputs;
        showRecord(own, *record);
        switch (kind) {
        case WriterKind::Mp3: m_mp3.ReloadMp3MetadateItem(*record, *entry, output, own.audio); break;
        case WriterKind::Flac: m_audio.ReloadChangedFlaCAuidoExifItem(*record, *entry, output, own.audio); break;
        case WriterKind::AudioExport: m_audio.ReloadChangedAuidoExifDateItem(*record, *entry, output, own.audio); break;
        case WriterKind::MxfCopy:
            m_video.copyMxf(*record, output, entry->textOrEmpty(QStringLiteral("Created Date")),
                            own.video.oldValue(VideoField::CreatedDate));
            break;
        case WriterKind::Video: m_video.ReloadChangedVideoExifDateAction(*record, *entry, output, own.video); break;
        case WriterKind::None: break;
        }
    }
    return true;
}

void MetadataCommands::ChangeAudioMetadataWithFilePath(const QList<IKImageItemPtr> &records)
{
    makePath(m_storage);
    OutputPathPlanner planner(m_storage, sourcesOf(records));
    for (const IKImageItemPtr &record : records)
        if (record)
            m_audio.writeCreationDate(
                *record, planner.claim(record->filePath(), audioOutputName(record->filePath(), record->fileName())));
}

} // namespace tagmoor::writers
