#include "writers/NativeTagCopy.h"

#include "writers/SafeFileOps.h"

namespace tagmoor::writers {

QString nativeTagCopy(WriterEnvironment &env, const QString &source, const QString &output, const NativeTagEdit &edit,
                      bool strip)
{
    QString error;
    const bool ok = editedCopy(source, output, [&](const QString &copy) {
        return strip ? env.nativeTags.stripAll(copy, &error) : env.nativeTags.applyEdit(copy, edit, &error);
    });
    if (ok)
        return {};
    return error.isEmpty() ? QStringLiteral("the copy could not be written") : error;
}

} // namespace tagmoor::writers
