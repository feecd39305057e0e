#include "platform/image/AvfilterLibrary.h"

#include "platform/SharedLibrary.h"

namespace tagmoor::image {

const AvfilterLibrary *avfilterLibrary(QString *error)
{
    struct Loaded {
        AvfilterLibrary functions;
        QString error;
        bool ok = false;
    };
    static const Loaded loaded = [] {
        Loaded l;
#define TAGMOOR_AVFILTER_SYMBOL(function, name) {#function, reinterpret_cast<void **>(&l.functions.name)},
        l.ok = loadSharedLibrary(TAGMOOR_AVFILTER_SONAME, {TAGMOOR_AVFILTER_FUNCTIONS(TAGMOOR_AVFILTER_SYMBOL)},
                                 &l.error);
#undef TAGMOOR_AVFILTER_SYMBOL
        return l;
    }();
    if (!loaded.ok && error)
        *error = loaded.error;
    return loaded.ok ? &loaded.functions : nullptr;
}

} // namespace tagmoor::image
