/*
 * Runs the media view's write commands over a list of records. The batch commands share one
 * pattern: create the storage folder, give a planner the source paths, look up each record's
 * format row, claim an output, begin the write and hand its completion to the writer for that
 * format. Records that are null or have no usable row are skipped without a failure being
 * reported. Artwork and property-list exports write directly and report to the tracker themselves.
 * Since writers may finish later, a command's return does not mean its files are complete.
 */
#include "writers/MetadataCommands.h"

#include "platform/Log.h"
#include "platform/NativeFile.h"
#include "writers/ArtworkEncoding.h"
#include "writers/AudioFrames.h"
#include "writers/ChangeTest.h"
#include "writers/MetadataPlist.h"
#include "writers/OutputPathPlanner.h"
#include "writers/PaneEditing.h"
#include "writers/SafeFileOps.h"
#include "writers/WriteTracker.h"

#include <QDir>
#include <QFileInfo>

namespace tagmoor::writers {

namespace {

// Null records are left out here just as the command loops skip them.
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

// The fields a save writes: those that pass the change test (the created date gives file dates only).
template <class Field, int Count>
FieldSet<Field, Count> editedFields(const PaneTexts<Field, Count> &pane, const ChangeFlags &flags)
{
    // The loop casts 0 to Count - 1 to Field, so the enumerators must run from zero without gaps.
    // CreatedDate is tested first and never enters the set, even when it was edited.
    FieldSet<Field, Count> edited;
    for (int i = 0; i < Count; ++i)
        if (Field(i) != Field::CreatedDate && fieldChanged(pane, flags, Field(i)))
            edited = edited.with(Field(i));
    return edited;
}

// The audio fields a reload writes: the entry's texts that differ from the file's own.
AudioFields reloadedFields(const MetadataEntry &entry, const AudioPane &own)
{
    // A field is passed over when it has no entry key, or when the entry lacks that key or holds
    // data instead of text under it. A key missing from the property list therefore means "leave
    // alone", not "clear".
    AudioFields reloaded;
    for (int i = 0; i < kAudioFieldCount; ++i) {
        const QString key = entryKeyFor(AudioField(i));
        const auto text = key.isEmpty() ? std::nullopt : entry.text(key);
        if (text && textDiffers(*text, own.oldValue(AudioField(i))))
            reloaded = reloaded.with(AudioField(i));
    }
    return reloaded;
}

} // namespace

// The writers and this object share the one environment by reference, so it must outlive them all.
MetadataCommands::MetadataCommands(WriterEnvironment &env, QString storageFolder)
    : m_env(env), m_storage(std::move(storageFolder)), m_video(env), m_mp3(env), m_audio(env), m_flac(env), m_mxf(env)
{
}

// The pointer refers to a member of this object: callers must not delete it or keep it longer than
// the object. A null result tells them to skip the record.
FormatWriter *MetadataCommands::writerOf(const FileFormat &format)
{
    switch (format.writer) {
    case WriterKind::Mp3: return &m_mp3;
    case WriterKind::Flac: return &m_flac;
    case WriterKind::AudioExport: return &m_audio;
    case WriterKind::MxfCopy: return &m_mxf;
    case WriterKind::Video: return &m_video;
    case WriterKind::None: break;
    }
    return nullptr;
}

// The reader kind of the format decides which of the two field sets counts; the other is ignored.
// Artwork is considered only when the pane both shows it and has it edited, and a call without
// artwork treats it as unedited.
void MetadataCommands::noteFieldsNotHeld(const IKImageItem &record, const QString &output, const FileFormat &format,
                                         const AudioFields &audio, const VideoFields &video, const SaveInputs *artwork)
{
    const bool audioArtwork = artwork && artwork->audio.artworkShown && artwork->audio.artworkEdited;
    const bool videoArtwork = artwork && artwork->video.artworkShown && artwork->video.artworkEdited;
    const QStringList missing = format.reader == MediaKind::Audio ? fieldsNotHeld(format, audio, audioArtwork)
                                                                  : fieldsNotHeld(format, video, videoArtwork);
    if (!missing.isEmpty())
        m_env.tracker.note(record.filePath(), output, notHeldNote(format, missing));
}

void MetadataCommands::SaveMeidaFileChangesAction(const QList<IKImageItemPtr> &records, const SaveInputs &inputs)
{
    makePath(m_storage);
    // One planner serves the whole batch: it gets every source path before the first claim and
    // then sees the claims in list order. Creating it inside the loop would lose the earlier
    // claims.
    OutputPathPlanner planner(m_storage, sourcesOf(records));
    for (const IKImageItemPtr &record : records) {
        if (!record)
            continue;
        const FileFormat *format = formatOf(record->filePath());
        if (!format)
            continue;
        FormatWriter *writer = writerOf(*format);
        if (!writer)
            continue;
        const QString output = planner.claim(record->filePath(), outputFileName(format->output, record->fileName()));
        // The write is begun before the note is added, so that the note belongs to this write.
        // done is moved into the writer afterwards and must not be used again here.
        WriteDone done = beginWrite(m_env, record->filePath(), output);
        noteFieldsNotHeld(*record, output, *format, editedFields(inputs.audio, inputs.flags),
                          editedFields(inputs.video, inputs.flags), &inputs);
        writer->save(*record, output, inputs, std::move(done));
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
        // Every row of an extension has the same remover; the remover's own row names the output.
        const FileFormat *format = formatByExtension(record->filePath());
        if (!format)
            continue;
        // Two rows are in play: format, found by extension, tells which remover applies and
        // whether the file is video, while removal gives the writer and the output name. Without a
        // removal row the record is skipped.
        const FileFormat *removal = formatOf(record->filePath(), format->remover);
        FormatWriter *writer = removal ? writerOf(*removal) : nullptr;
        if (!writer)
            continue;
        const QString name = outputFileName(removal->output, record->fileName());
        QString output;
        // Videos are claimed by full path, because a mirrored output may lie in a subfolder; other
        // files are claimed by name alone.
        if (format->reader == MediaKind::Video) {
            QString wanted = mirror.bImportLocalFolder
                                 ? mirroredOutputPath(m_storage, record->filePath(), mirror.bImportLocalPath)
                                 : plainOutputPath(m_storage, name);
            // Only the last path component is exchanged: a wanted path of /out/sub/a.x with the
            // name a.y becomes /out/sub/a.y.
            if (name != record->fileName()) // the mirrored path with the new extension
                wanted = QFileInfo(wanted).path() + QLatin1Char('/') + name;
            output = planner.claimPath(record->filePath(), wanted);
        } else {
            output = planner.claim(record->filePath(), name);
        }
        writer->remove(*record, output, inputs, beginWrite(m_env, record->filePath(), output));
    }
}

// Works synchronously, so it needs no completion callback. One failed picture is reported and the
// loop goes on to the next record.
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
        // The extension is added to the full file name, giving "song.mp3.jpg", so that song.mp3
        // and song.m4a ask for different names.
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

// The name is fixed and no planner is asked, so each export replaces the previous metadata.plist.
// A failure concerns no single record, hence the empty source path.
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
    // Reading comes first, so an unreadable list returns before the folder is created or any write
    // begins.
    const auto document = readMetadataPlist(plistPath);
    if (!document)
        return false;
    makePath(m_storage);
    // The property list counts as a source too, so the planner knows its path as well as those of
    // the records.
    OutputPathPlanner planner(m_storage, sourcesOf(records) << plistPath);
    for (const IKImageItemPtr &record : records) {
        if (!record)
            continue;
        // Entries are matched by name without extension, so a.mp3 and a.m4a both use the entry
        // "a". The pointer leads into the local document, and own below lasts for one pass of the
        // loop, so a writer that finishes later needs its own copies of what it uses.
        const MetadataEntry *entry = document->find(entryName(record->fileName()));
        if (!entry)
            continue;
        const FileFormat *format = formatOf(record->filePath());
        if (!format)
            continue;
        FormatWriter *writer = writerOf(*format);
        if (!writer)
            continue;
        const QString output = planner.claim(record->filePath(), outputFileName(format->output, record->fileName()));
        // Each file's entry is compared with the file's own values, not with
        // the pane of whichever record is shown: an unchanged entry writes nothing.
        SaveInputs own = inputs;
        showRecord(own, *record);
        WriteDone done = beginWrite(m_env, record->filePath(), output);
        noteFieldsNotHeld(*record, output, *format, reloadedFields(*entry, own.audio), {});
        writer->reload(*record, *entry, output, own, std::move(done));
    }
    return true;
}

// Handles videos as well as audio. A null record gives a null format and is skipped by the same
// test as an unknown extension.
void MetadataCommands::ChangeAudioMetadataWithFilePath(const QList<IKImageItemPtr> &records)
{
    makePath(m_storage);
    OutputPathPlanner planner(m_storage, sourcesOf(records));
    for (const IKImageItemPtr &record : records) {
        const FileFormat *format = record ? formatByExtension(record->filePath()) : nullptr;
        if (!format)
            continue;
        // Every audio file goes to the export writer, a video to its date writer; that row names the output.
        const bool audio = format->reader == MediaKind::Audio;
        const FileFormat *row = audio ? formatOf(record->filePath(), WriterKind::AudioExport) : dateFormatOf(record->filePath());
        if (!row)
            continue;
        const QString output = planner.claim(record->filePath(), outputFileName(row->output, record->fileName()));
        WriteDone done = beginWrite(m_env, record->filePath(), output);
        if (audio)
            m_audio.writeCreationDate(*record, output, std::move(done));
        else
            m_video.writeCreationDate(*record, output, std::move(done));
    }
}

// Only works out a name and claims nothing; avoiding a clash with an existing file is left to the
// caller.
QString MetadataCommands::dateOutputName(const QString &path, const QString &fileName)
{
    const FileFormat *row = dateFormatOf(path);
    return row && row->dater != WriterKind::None ? outputFileName(row->output, fileName) : QString();
}

// Takes output as given: unlike the batch commands, it neither asks a planner nor creates the
// storage folder. True means that the write was handed over; its outcome arrives through the
// completion.
bool MetadataCommands::SetDate(const IKImageItem &record, const QString &output, const QString &dateText)
{
    const FileFormat *row = dateFormatOf(record.filePath());
    FormatWriter *writer = row ? writerOf(*row) : nullptr;
    if (!writer)
        return false;
    writer->setDate(record, output, dateText, beginWrite(m_env, record.filePath(), output));
    return true;
}

} // namespace tagmoor::writers
