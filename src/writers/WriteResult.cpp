/*
 * Brackets one write for the tracker: beginWrite opens it and returns the callback that checks the
 * result, sets the file dates, reports and closes it. The callback must run exactly once, and it
 * refers to env, which must outlive it.
 */
#include "writers/WriteResult.h"

#include "platform/export/FileOperations.h"
#include "writers/OutputCheck.h"
#include "writers/WriteTracker.h"
#include "writers/WriterEnvironment.h"

namespace tagmoor::writers {

WriteDone beginWrite(WriterEnvironment &env, const QString &source, const QString &output)
{
    env.tracker.begin(output);
    return [&env, source, output](const WriteResult &result) {
        // Exports are checked before they take the output's name; a retagged copy here, cheaply.
        const std::optional<QString> mismatch =
            result.written() && result.retagged ? retaggedMismatch(source, output) : std::nullopt;
        if (mismatch) {
            // Deleted before the failure is reported, so that no mismatched copy stays under the
            // output's name.
            media::removeFile(output);
            env.tracker.fail(source, output, *mismatch);
        } else if (result.written()) {
            applyFileDates(env.fileDates, output, result.dates);
            for (const QString &note : result.notes)
                env.tracker.note(source, output, note);
            env.tracker.reveal(output);
        } else {
            env.tracker.fail(source, output, result.failure);
        }
        env.tracker.finish();
    };
}

} // namespace tagmoor::writers
