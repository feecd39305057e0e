// The text rules of the metadata readers: ISO 6709 locations and capture dates.
#include "library/DateRule.h"
#include "library/LocationRule.h"
#include "library/MediaSort.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    tagmoor::IKImageItem record;
    tagmoor::library::applyLocationRule(record, text);
    tagmoor::library::applyDateRule(record, text);
    (void)tagmoor::library::leadingDecimal(text);
    (void)tagmoor::library::foldedSortText(text);
    return 0;
}
