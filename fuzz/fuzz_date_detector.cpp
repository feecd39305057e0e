// libFuzzer target: dates found in free text, and safe names made from it.
// Matches are real dates of 1900-2100, in text order, inside the text and
// apart; a safe name stays one path component of at most 255 bytes.

#include "batch/DateDetector.h"
#include "batch/SafeFileName.h"

#include <QString>
#include <cstddef>
#include <cstdint>

using namespace tagmoor::batch;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    qsizetype end = 0;
    for (const DetectedDate &found : detectDates(text)) {
        if (!found.date.isValid() || found.position < end || found.length <= 0
            || found.position + found.length > text.size())
            __builtin_trap();
        const int year = found.date.date().year();
        // An offset may move the instant across New Year.
        if (year < 1899 || year > 2101)
            __builtin_trap();
        end = found.position + found.length;
    }
    for (bool share : {false, true}) {
        const SafeName safe = safeFileName(text, QStringLiteral("mov"), SafeNameOptions{share});
        if (!safe.ok())
            continue;
        const QByteArray name = safe.name.toUtf8();
        if (name.isEmpty() || name.size() > 255 || name.contains('/') || name.contains('\0') || name == "."
            || name == "..")
            __builtin_trap();
    }
    return 0;
}
