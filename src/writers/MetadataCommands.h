#pragma once
// The commands of the media view that write files: save, the metadata
// removals, the artwork and metadata exports, the reload of a metadata
// property list and the creation-date command. Each takes the records it
// works on (the selected rows, or every record) and the pane state of the
// moment; exports finish later (WriteTracker::waitForAll).

#include "model/IKImageItem.h"
#include "writers/AudioWriter.h"
#include "writers/FileFormat.h"
#include "writers/FlacWriter.h"
#include "writers/Mp3Writer.h"
#include "writers/MxfWriter.h"
#include "writers/VideoWriter.h"
#include "writers/WriterEnvironment.h"

#include <QList>
#include <QString>

namespace tagmoor::writers {

// Folder-import mode: video removals mirror the imported tree.
struct ImportMirror {
    bool bImportLocalFolder = false;
    QString bImportLocalPath;
};

class MetadataCommands
{
public:
    MetadataCommands(WriterEnvironment &env, QString storageFolder);

    // Save: each record to the writer of its format (writers/FileFormat.h); others skipped.
    void SaveMeidaFileChangesAction(const QList<IKImageItemPtr> &records, const SaveInputs &inputs);
    // Removal of descriptive metadata into copies (list order).
    void RemoveMediaFiles(const QList<IKImageItemPtr> &records, const SaveInputs &inputs, const ImportMirror &mirror = {});
    // Artwork of each record that has one, as "<file name>.jpg" (".png" for transparent pictures).
    void ExportArtwork(const QList<IKImageItemPtr> &records);
    // "metadata.plist" of the records; false when it could not be written.
    bool ExportMetadata(const QList<IKImageItemPtr> &records);
    // Reloads the property list at plistPath into copies of the records; false
    // when it is no readable property list dictionary (nothing is written).
    bool ReloadMetaDataPlist(const QList<IKImageItemPtr> &records, const QString &plistPath, const SaveInputs &inputs);
    // Creation-date command: each record's date items from its creation date.
    void ChangeAudioMetadataWithFilePath(const QList<IKImageItemPtr> &records);
    // The name of a date write's output (its date writer's row of the format
    // table); empty for a file that no writer writes.
    static QString dateOutputName(const QString &path, const QString &fileName);
    // A date write of record into output: only the recorded date changes, to
    // dateText, which also gives the output's file dates; false (nothing
    // started) for a file that no writer writes.
    bool SetDate(const IKImageItem &record, const QString &output, const QString &dateText);

    QString storageFolder() const { return m_storage; }

private:
    // The writer of a format's kind; null for WriterKind::None.
    FormatWriter *writerOf(const FileFormat &format);
    // Notes the edited fields (and the dropped picture of the panes, when given) the file's format cannot
    // hold, for the write into output (begun before: a note outlives an earlier write's).
    void noteFieldsNotHeld(const IKImageItem &record, const QString &output, const FileFormat &format,
                           const AudioFields &audio, const VideoFields &video, const SaveInputs *artwork = nullptr);

    WriterEnvironment &m_env;
    QString m_storage;
    VideoWriter m_video;
    Mp3Writer m_mp3;
    AudioWriter m_audio;
    FlacWriter m_flac;
    MxfWriter m_mxf;
};

} // namespace tagmoor::writers
