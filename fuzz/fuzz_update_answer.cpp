// libFuzzer target: the update answer (an XML or binary property list from the
// network). A parse ends, and an accepted answer has a version text.

#include "app/UpdateAnswer.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>

using namespace tagmoor;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QString error;
    const std::optional<UpdateAnswer> answer = parseUpdateAnswer(bytes, &error);
    if (answer) {
        if (answer->latestVersion.isEmpty())
            __builtin_trap();
        (void)releaseNotesText(answer->releaseNotes);
        (void)compareVersions(answer->latestVersion, QStringLiteral("1.2.10"));
    } else if (error.isEmpty()) {
        __builtin_trap();
    }
    return 0;
}
