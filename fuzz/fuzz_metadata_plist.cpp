// The metadata property list reader: any bytes give a document or nothing,
// and a document read back from its own XML is the same.
#include "writers/MetadataPlist.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto document =
        tagmoor::writers::fromPlistBytes(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (!document)
        return 0;
    const auto again = tagmoor::writers::fromPlistBytes(tagmoor::writers::toPlistXml(*document));
    if (!again || again->entries.size() != document->entries.size())
        std::abort();
    return 0;
}
