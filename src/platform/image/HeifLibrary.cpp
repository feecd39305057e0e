#include "platform/image/HeifLibrary.h"

#include "platform/SharedLibrary.h"

namespace tagmoor::image {

const HeifLibrary *heifLibrary(QString *error)
{
    struct Loaded {
        HeifLibrary functions;
        QString error;
        bool ok = false;
    };
    static const Loaded loaded = [] {
        Loaded l;
#define TAGMOOR_HEIF_SYMBOL(name) {"heif_" #name, reinterpret_cast<void **>(&l.functions.name)},
        l.ok = loadSharedLibrary(TAGMOOR_LIBHEIF_SONAME, {TAGMOOR_HEIF_FUNCTIONS(TAGMOOR_HEIF_SYMBOL)}, &l.error);
#undef TAGMOOR_HEIF_SYMBOL
        return l;
    }();
    if (!loaded.ok && error)
        *error = loaded.error;
    return loaded.ok ? &loaded.functions : nullptr;
}

} // namespace tagmoor::image
