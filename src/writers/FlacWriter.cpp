/*
 * Turns each request into a NativeTagEdit and hands it to editCopy, which makes the tagged copy
 * and calls done before it returns. A removal is the exception and goes to AudioWriter. The file
 * dates are read from the source record, not from the output.
 */
#include "writers/FlacWriter.h"

#include "platform/Log.h"
#include "writers/AudioItems.h"
#include "writers/AudioWriter.h"
#include "writers/NativeTagCopy.h"

namespace tagmoor::writers {

// nativeTagCopy returns an empty string on success and the reason otherwise. The dates are not
// applied here but travel in the result.
void FlacWriter::editCopy(const IKImageItem &record, const QString &output, const NativeTagEdit &edit,
                          const FileDatePair &dates, const WriteDone &done)
{
    // Always from the source: an older output of the same name is replaced, never edited.
    const QString failure = nativeTagCopy(m_env, record.filePath(), output, edit, false);
    done(failure.isEmpty() ? WriteResult::retaggedWith(dates) : WriteResult::failed(failure));
}

void FlacWriter::save(const IKImageItem &record, const QString &output, const SaveInputs &inputs, WriteDone done)
{
    editCopy(record, output, buildFlacSaveEdit(inputs.audio, record.fileImage()),
             readFileDates(m_env.fileDates, record.filePath()), done);
}

void FlacWriter::remove(const IKImageItem &record, const QString &output, const SaveInputs &inputs, WriteDone done)
{
    AudioWriter(m_env).remove(record, output, inputs, std::move(done));
}

void FlacWriter::reload(const IKImageItem &record, const MetadataEntry &entry, const QString &output,
                        const SaveInputs &own, WriteDone done)
{
    editCopy(record, output, buildFlacReloadEdit(entry, own.audio), readFileDates(m_env.fileDates, record.filePath()),
             done);
}

void FlacWriter::setDate(const IKImageItem &record, const QString &output, const QString &dateText, WriteDone done)
{
    // Only the recording date changes; every other comment, picture and stream is carried over.
    NativeTagEdit edit;
    edit.texts.append({AudioField::RecordDate, dateText});
    // The source's own dates go in as the base from which datesFromText works out the pair.
    const FileDatePair dates = datesFromText(dateText, readFileDates(m_env.fileDates, record.filePath()));
    // The wrapper only adds a log line; the caller's done gets the result either way.
    editCopy(record, output, edit, dates, [output, done](const WriteResult &result) {
        if (!result.written())
            qCWarning(lcWriter) << "cannot set the date of" << output << result.failure;
        done(result);
    });
}

} // namespace tagmoor::writers
