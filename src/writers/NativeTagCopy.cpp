#include "writers/NativeTagCopy.h"

#include "writers/OutputCheck.h"
#include "writers/SafeFileOps.h"

namespace tagmoor::writers {

QString nativeTagCopy(WriterEnvironment &env, const QString &source, const QString &output, const NativeTagEdit &edit,
                      bool strip)
{
    QString error;
    const bool ok = editedCopy(source, output, [&](const QString &copy) {
        if (!(strip ? env.nativeTags.stripAll(copy, &error) : env.nativeTags.applyEdit(copy, edit, &error)))
            return false;
        // Checked before it takes the output's name: a refused copy leaves an earlier output standing.
        if (const auto mismatch = retaggedMismatch(source, copy)) {
            error = *mismatch;
            return false;
        }
        return true;
    });
    if (ok)
        return {};
    return error.isEmpty() ? QStringLiteral("the copy could not be written") : error;
}

} // namespace tagmoor::writers
