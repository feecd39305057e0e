#pragma once
// Reads the box tree of an ISO base media / QuickTime file from a ByteSource:
// box headers only (32- and 64-bit sizes, size 0 = to the end of the parent,
// 'uuid' user types), descending into the containers the metadata and track
// readers need. Media payloads ('mdat', sample tables) are never loaded.
// Every size is checked against its parent and the source; depth and box
// count are bounded. A damaged box ends the reading of its own level only: the
// boxes before it and the siblings of its (sound) parents are kept, and each
// fault is noted in BoxTree::errors(). A box nested too deep is kept as a leaf.

#include "platform/media/BoxTree.h"
#include "platform/media/ByteSource.h"

#include <optional>

namespace tagmoor::media {

class BoxReader
{
public:
    struct Limits {
        int maxDepth = 32;
        int maxBoxes = 200000;
    };

    // The whole tree of source.
    static BoxTree read(const ByteSource &source, const Limits &limits);
    static BoxTree read(const ByteSource &source) { return read(source, Limits{}); }

    // The header of the box at offset, which must end by limit (the parent's end);
    // nullopt when no well-formed header fits. The box's children are not read.
    static std::optional<Box> readHeader(const ByteSource &source, qint64 offset, qint64 limit,
                                         QString *error = nullptr);

    // True when the first bytes look like an ISO base media / QuickTime file
    // ('ftyp', or a first box of a well-known top-level type).
    static bool sniff(const ByteSource &source);
};

} // namespace tagmoor::media
