/*
 * Splits MXF work two ways. Saving and reloading go through copy(), which leaves the content alone
 * and reports only dates, so edited fields other than the created date have no effect. Removing
 * and dating are handed to a VideoWriter on the same environment, which takes over done.
 */
#include "writers/MxfWriter.h"

#include "writers/SafeFileOps.h"
#include "writers/VideoWriter.h"

namespace tagmoor::writers {

void MxfWriter::copy(const IKImageItem &record, const QString &output, const QString &createdText,
                     const QString &oldCreated, const WriteDone &done)
{
    const FileDatePair sourceDates = readFileDates(m_env.fileDates, record.filePath());
    // An output already present counts as success, so its content may differ from the record's
    // file.
    if (!copyIfMissing(record.filePath(), output))
        return done(WriteResult::failed(QStringLiteral("the file could not be copied")));
    done(WriteResult::writtenWith(outputDates(createdText, oldCreated, sourceDates)));
}

void MxfWriter::save(const IKImageItem &record, const QString &output, const SaveInputs &inputs, WriteDone done)
{
    copy(record, output, inputs.video[VideoField::CreatedDate], inputs.video.oldValue(VideoField::CreatedDate), done);
}

void MxfWriter::reload(const IKImageItem &record, const MetadataEntry &entry, const QString &output,
                       const SaveInputs &own, WriteDone done)
{
    // A missing "Created Date" becomes empty text, and the source's dates are then used.
    copy(record, output, entry.textOrEmpty(QStringLiteral("Created Date")), own.video.oldValue(VideoField::CreatedDate),
         done);
}

void MxfWriter::remove(const IKImageItem &record, const QString &output, const SaveInputs &inputs, WriteDone done)
{
    VideoWriter(m_env).remove(record, output, inputs, std::move(done));
}

void MxfWriter::setDate(const IKImageItem &record, const QString &output, const QString &dateText, WriteDone done)
{
    VideoWriter(m_env).setDate(record, output, dateText, std::move(done));
}

} // namespace tagmoor::writers
