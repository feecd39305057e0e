/*
 * Copies an audio file and edits one tag, the recording date, in the copy. The edit runs as a
 * callback inside editedCopy; only after that succeeds are the output's file dates set and the
 * output reported to the tracker.
 */
#include "writers/DateOnlyCopy.h"

#include "platform/Log.h"
#include "writers/NativeTagWriter.h"
#include "writers/OutputDateRule.h"
#include "writers/SafeFileOps.h"
#include "writers/WriteTracker.h"

namespace tagmoor::writers {

bool writeDateOnlyCopy(WriterEnvironment &env, const QString &source, const QString &output, const QString &dateText,
                       QString *error)
{
    const FileDatePair sourceDates = readFileDates(env.fileDates, source);
    QString why;
    NativeTagEdit edit;
    edit.texts.append({AudioField::RecordDate, dateText});
    const bool written =
        editedCopy(source, output, [&](const QString &copy) { return env.nativeTags.applyEdit(copy, edit, &why); });
    if (!written) {
        // Only the tag edit fills why, so a failure elsewhere in editedCopy needs this general
        // text.
        if (why.isEmpty())
            why = QStringLiteral("the copy could not be written");
        qCWarning(lcWriter) << "cannot set the date of" << output << why;
        if (error)
            *error = why;
        return false;
    }
    applyFileDates(env.fileDates, output, datesFromText(dateText, sourceDates));
    env.tracker.reveal(output);
    return true;
}

} // namespace tagmoor::writers
