#pragma once
// The libheif functions the decoder uses, taken from the library when an HEIF
// image is first read, so that start-up does not load libheif and its codecs.

#include <QString>
#include <libheif/heif.h>

namespace tagmoor::image {

#define TAGMOOR_HEIF_FUNCTIONS(X)                                                                        \
    X(context_alloc) X(context_free) X(context_read_from_memory_without_copy)                            \
    X(context_get_number_of_top_level_images) X(context_get_list_of_top_level_image_IDs)                 \
    X(context_get_image_handle) X(context_get_primary_image_handle) X(image_handle_release)              \
    X(image_handle_get_ispe_width) X(image_handle_get_ispe_height) X(decode_image) X(image_release)      \
    X(image_get_plane_readonly) X(image_get_width) X(image_get_height)

// heif_NAME as NAME.
struct HeifLibrary {
#define TAGMOOR_HEIF_POINTER(name) decltype(&::heif_##name) name = nullptr;
    TAGMOOR_HEIF_FUNCTIONS(TAGMOOR_HEIF_POINTER)
#undef TAGMOOR_HEIF_POINTER
};

// The loaded functions, or null (reason in *error) when libheif cannot be loaded.
const HeifLibrary *heifLibrary(QString *error = nullptr);

} // namespace tagmoor::image
