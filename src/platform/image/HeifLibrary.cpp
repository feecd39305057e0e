/*
 * Expands the header's function list into symbol names and pointer slots, such as
 * "heif_decode_image" for decode_image, and has sharedFunctions fill them in.
 */
#include "platform/image/HeifLibrary.h"

#include "platform/SharedLibrary.h"

namespace tagmoor::image {

const HeifLibrary *heifLibrary(QString *error)
{
#define TAGMOOR_HEIF_SYMBOL(name) {"heif_" #name, reinterpret_cast<void **>(&f.name)},
    return sharedFunctions<HeifLibrary>(
        TAGMOOR_LIBHEIF_SONAME,
        [](HeifLibrary &f) { return std::vector<SharedSymbol>{TAGMOOR_HEIF_FUNCTIONS(TAGMOOR_HEIF_SYMBOL)}; }, error);
#undef TAGMOOR_HEIF_SYMBOL
}

} // namespace tagmoor::image
