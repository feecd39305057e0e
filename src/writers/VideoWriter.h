#pragma once
// The video writers: pass-through exports of the source with a new metadata
// list. Each call returns once its export has started; the completion sets
// the output's dates and reveals it.

#include "model/IKImageItem.h"
#include "platform/export/ExportTypes.h"
#include "platform/media/MetadataItem.h"
#include "writers/MatroskaCopy.h"
#include "writers/MetadataPlist.h"
#include "writers/WriterEnvironment.h"

#include <QDateTime>
#include <QString>

namespace tagmoor::writers {

class VideoWriter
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
    // Removal: the output without descriptive metadata.
    void RemoveVideoExifDateAction(const IKImageItem &item, const QString &output, const VideoPane &pane);
    // MXF: a plain copy with the date rule applied.
    void copyMxf(const IKImageItem &item, const QString &output, const QString &createdText, const QString &oldCreated);

private:
    // The Matroska procedure on a worker: the copy, then dates by the rule and the reveal.
    void writeMatroska(const IKImageItem &item, const QString &output, const MatroskaEdit &edit,
                       const QString &createdText, const QString &oldCreated);
    // Exports, then on completion sets dates by the rule (text against old) and
    // reveals; on failure copies the source first.
    void exportWithDateRule(const QString &source, const QString &output, const media::MetadataItemList &items,
                            media::OutputFileType type, const QString &createdText, const QString &oldCreated);

    WriterEnvironment &m_env;
};

} // namespace tagmoor::writers
