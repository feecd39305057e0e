#pragma once
// The writer of audio files other than MP3 and FLAC: a pass-through export
// into an M4A-type file with the new metadata list; where M4A cannot hold the
// source's streams (PCM, Vorbis, WMA...), a copy in the source's own format
// gets the same fields through TagLib instead. Also the entry points of the
// FLAC writer (writers/FlacWriter.h) and the creation-date command.

#include "writers/AudioItems.h"
#include "writers/FormatWriter.h"

namespace tagmoor::writers {

// The name of the output this writer writes for an audio file (its row of the
// format table): "name.m4a" for sound the export writes into M4A from a source
// that is no ISO file yet (ADTS ".aac", an MP3 of the creation-date command...), else fileName.
QString audioOutputName(const QString &sourcePath, const QString &fileName);

class AudioWriter : public FormatWriter
{
public:
    explicit AudioWriter(WriterEnvironment &env) : m_env(env) {}

    void SaveChangedAuidoExifDateItem(const IKImageItem &item, const QString &output, const SaveInputs &inputs);
    void SetAuidoExifDateItem(const IKImageItem &item, const QString &output, const AudioPane &pane,
                              const QString &dateText);
    void ReloadChangedAuidoExifDateItem(const IKImageItem &item, const MetadataEntry &entry, const QString &output,
                                        const AudioPane &pane);

    void SaveChangedFlaCAuidoExifItem(const IKImageItem &item, const QString &output, const AudioPane &pane);
    void SetFlaCAuidoExifItem(const IKImageItem &item, const QString &output, const AudioPane &pane,
                              const ChangeFlags &flags, const QString &dateText);
    void ReloadChangedFlaCAuidoExifItem(const IKImageItem &item, const MetadataEntry &entry, const QString &output,
                                        const AudioPane &pane);

    // Removal of audio other than MP3: no metadata item survives.
    void RemoveAuidoExifDateItem(const IKImageItem &item, const QString &output, const AudioPane &pane);
    // Creation-date command for one audio file: its date items rewritten from its creation date.
    void writeCreationDate(const IKImageItem &item, const QString &output, WriteDone done);

    void save(const IKImageItem &record, const QString &output, const SaveInputs &inputs, WriteDone done) override;
    void remove(const IKImageItem &record, const QString &output, const SaveInputs &inputs, WriteDone done) override;
    void reload(const IKImageItem &record, const MetadataEntry &entry, const QString &output, const SaveInputs &own,
                WriteDone done) override;
    void setDate(const IKImageItem &record, const QString &output, const QString &dateText, WriteDone done) override;

private:
    enum class NativeStep { Edit, Strip };
    // Export to M4A; on failure the native fallback. The result carries the
    // dates by the rule (useDateRule) or the source's.
    void exportOrNative(const IKImageItem &item, const QString &output, const AudioWrite &write, NativeStep step,
                        const QString &createdText, const QString &oldCreated, bool useDateRule, WriteDone done);

    WriterEnvironment &m_env;
};

} // namespace tagmoor::writers
