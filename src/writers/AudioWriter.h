#pragma once
// The writers of audio files other than MP3. FLAC: the fields are written into
// a copy in place of its Vorbis comments. Everything else: a pass-through
// export into an M4A-type file with the new metadata list; where M4A cannot
// hold the source's streams (PCM, Vorbis, WMA...), a copy in the source's own
// format gets the same fields through TagLib instead.

#include "model/IKImageItem.h"
#include "writers/AudioItems.h"
#include "writers/WriterEnvironment.h"

namespace tagmoor::writers {

// The output name of an audio file by its format: "name.m4a" for sound the
// export writes into M4A from a source that is no ISO file yet (ADTS ".aac"...), else fileName.
QString audioOutputName(const QString &sourcePath, const QString &fileName);

class AudioWriter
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
    // Creation-date command for one file: its date items rewritten from its creation date.
    void writeCreationDate(const IKImageItem &item, const QString &output);

private:
    enum class NativeStep { Edit, Strip };
    // Export to M4A; on failure the native fallback. Then dates (rule or source) and reveal.
    void exportOrNative(const IKImageItem &item, const QString &output, const AudioWrite &write, NativeStep step,
                        const QString &createdText, const QString &oldCreated, bool useDateRule);
    // The FLAC procedure: the existing output (or a copy of the source) edited.
    void editFlacCopy(const IKImageItem &item, const QString &output, const NativeTagEdit &edit);

    WriterEnvironment &m_env;
};

} // namespace tagmoor::writers
