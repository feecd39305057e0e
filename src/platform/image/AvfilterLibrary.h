#pragma once
// The libavfilter functions the GIF encoder uses, taken from the library when
// a GIF is first made, so that start-up does not load libavfilter and the
// thirty libraries behind its filters.

#include <QString>

extern "C" {
#include <libavfilter/avfilter.h>
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
}

namespace tagmoor::image {

#define TAGMOOR_AVFILTER_FUNCTIONS(X)                                                                    \
    X(avfilter_graph_alloc, graph_alloc) X(avfilter_graph_free, graph_free)                             \
    X(avfilter_graph_create_filter, graph_create_filter) X(avfilter_get_by_name, get_by_name)           \
    X(avfilter_inout_alloc, inout_alloc) X(avfilter_inout_free, inout_free)                             \
    X(avfilter_graph_parse_ptr, graph_parse_ptr) X(avfilter_graph_config, graph_config)                 \
    X(av_buffersink_get_frame, buffersink_get_frame) X(av_buffersrc_add_frame, buffersrc_add_frame)     \
    X(av_buffersrc_add_frame_flags, buffersrc_add_frame_flags)

// Each function under its short name (avfilter_graph_alloc as graph_alloc).
struct AvfilterLibrary {
#define TAGMOOR_AVFILTER_POINTER(function, name) decltype(&::function) name = nullptr;
    TAGMOOR_AVFILTER_FUNCTIONS(TAGMOOR_AVFILTER_POINTER)
#undef TAGMOOR_AVFILTER_POINTER
};

// The loaded functions, or null (reason in *error) when libavfilter cannot be loaded.
const AvfilterLibrary *avfilterLibrary(QString *error = nullptr);

} // namespace tagmoor::image
