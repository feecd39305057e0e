#pragma once
// The video writers: pass-through exports of the source with a new metadata
// list (Matroska files: a Matroska copy with new global tags). Each call
// returns once its write has started; the result carries the output's dates.

#include "platform/export/ExportTypes.h"
#include "platform/media/MetadataItem.h"
#include "writers/FormatWriter.h"
#include "writers/MatroskaCopy.h"

#include <QDateTime>
#include <QString>

namespace tagmoor::writers {

class VideoWriter : public FormatWriter
{
public:
    explicit VideoWriter(WriterEnvironment &env) : m_env(env) {}

    // Save writer: the video pane's edits into output.
    void SaveChangedVideoExifDateAction(const IKImageItem &item, const QString &output, const SaveInputs &inputs);
    // Reload writer: an entry of the metadata property list into output.
    void ReloadChangedVideoExifDateAction(const IKImageItem &item, const MetadataEntry &entry, const QString &output,
                                          const VideoPane &pane);
    // Sidecar writer: title, location and date into a new file that then
    // replaces the source (the source stays when the export fails).
    void SaveChangedVideoExifWith(const QString &sourcePath, const QString &storageFolder, const QString &title,
                                  const QString &altitude, const QString &latitude, const QString &longitude,
                                  const QDateTime &date);
    // Date setter: the date text into output, in place of the source's date items.
    void SetVideoFileWithFilePath(const QString &sourcePath, const QString &output, const QString &dateText);
    // Creation-date command for one file: its date items rewritten from its creation date.
    void writeCreationDate(const IKImageItem &record, const QString &output, WriteDone done);
    // Removal: the output without descriptive metadata.
    void RemoveVideoExifDateAction(const IKImageItem &item, const QString &output, const VideoPane &pane);

    void save(const IKImageItem &record, const QString &output, const SaveInputs &inputs, WriteDone done) override;
    void remove(const IKImageItem &record, const QString &output, const SaveInputs &inputs, WriteDone done) override;
    void reload(const IKImageItem &record, const MetadataEntry &entry, const QString &output, const SaveInputs &own,
                WriteDone done) override;
    void setDate(const IKImageItem &record, const QString &output, const QString &dateText, WriteDone done) override;

private:
    void setDateOf(const QString &source, const QString &output, const QString &dateText, WriteDone done);
    // The Matroska copy on a worker.
    void writeMatroska(const QString &source, const QString &output, const MatroskaEdit &edit,
                       const FileDatePair &dates, WriteDone done);
    // The export; a failed one leaves nothing.
    void exportItems(const QString &source, const QString &output, const media::MetadataItemList &items,
                     media::OutputFileType type, const FileDatePair &dates, WriteDone done, bool keepXmp = true);
    // The output's dates by the rule: the created-date text against its old value, else the source's.
    FileDatePair ruleDates(const QString &source, const QString &createdText, const QString &oldCreated) const;

    WriterEnvironment &m_env;
};

} // namespace tagmoor::writers
