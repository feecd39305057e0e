/*
 * Makes a retagged or stripped copy of an audio file and lets it take the output's name only after
 * its sound matches the source. Failures from the tag writer and from the check share one error
 * text, which nativeTagCopy() returns.
 */
#include "writers/NativeTagCopy.h"

#include "writers/OutputCheck.h"
#include "writers/SafeFileOps.h"

namespace tagmoor::writers {

bool NativeTagWriter::writeEditedCopy(const QString &source, const QString &copy, const NativeTagEdit &edit,
                                      QString *error)
{
    // The edit runs only on a completed copy. A failed copyInto leaves error unset, and
    // nativeTagCopy() then supplies its general text.
    return copyInto(source, copy) && applyEdit(copy, edit, error);
}

QString nativeTagCopy(WriterEnvironment &env, const QString &source, const QString &output, const NativeTagEdit &edit,
                      bool strip)
{
    QString error;
    // Checked before it takes the output's name: a refused copy leaves an earlier output standing.
    const auto checked = [&](const QString &copy) {
        const auto mismatch = retaggedMismatch(source, copy);
        if (mismatch)
            error = *mismatch;
        return !mismatch;
    };
    // Stripping changes a ready copy in place, while writeEditedCopy fills the file itself from
    // source.
    const bool ok = strip ? editedCopy(source, output,
                                       [&](const QString &copy) {
                                           return env.nativeTags.stripAll(copy, &error) && checked(copy);
                                       })
                          : writtenOutput(output, [&](const QString &copy) {
                                return env.nativeTags.writeEditedCopy(source, copy, edit, &error) && checked(copy);
                            });
    if (ok)
        return {};
    return error.isEmpty() ? QStringLiteral("the copy could not be written") : error;
}

} // namespace tagmoor::writers
