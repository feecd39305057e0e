/*
 * Builds the symbol table from the same function list that declares the pointer fields, so names
 * and slots stay matched, and hands it to sharedFunctions.
 */
#include "platform/image/AvfilterLibrary.h"

#include "platform/SharedLibrary.h"

namespace tagmoor::image {

const AvfilterLibrary *avfilterLibrary(QString *error)
{
#define TAGMOOR_AVFILTER_SYMBOL(function, name) {#function, reinterpret_cast<void **>(&f.name)},
    return sharedFunctions<AvfilterLibrary>(
        TAGMOOR_AVFILTER_SONAME,
        [](AvfilterLibrary &f) { return std::vector<SharedSymbol>{TAGMOOR_AVFILTER_FUNCTIONS(TAGMOOR_AVFILTER_SYMBOL)}; },
        error);
#undef TAGMOOR_AVFILTER_SYMBOL
}

} // namespace tagmoor::image
