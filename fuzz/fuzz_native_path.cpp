// libFuzzer target: file name bytes carried through QString. Every byte string
// comes back unchanged, and its shown form is valid UTF-8 that stays as it is.

#include "platform/NativePath.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>

using namespace tagmoor;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString path = decodePath(bytes);
    if (encodePath(path) != bytes)
        __builtin_trap();
    const QString shown = displayPath(path);
    if (hasCarriedBytes(shown) || decodePath(shown.toUtf8()) != shown || shown.size() != path.size())
        __builtin_trap();
    return 0;
}
