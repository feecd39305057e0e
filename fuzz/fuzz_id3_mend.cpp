// libFuzzer target: the ID3v2.3 tag repair on arbitrary tag bodies. The result
// keeps the header and states its own size; an unchanged tag comes back equal.

#include "platform/export/Id3Mend.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>

using namespace tagmoor::media;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray header("ID3\x03\x00\x00\x00\x00\x00\x00", 10);
    const QByteArray body(reinterpret_cast<const char *>(data), qsizetype(size));
    bool changed = false;
    const QByteArray tag = mendedId3Tag(header, body, &changed);
    if (tag.size() < 10 || !tag.startsWith("ID3\x03"))
        __builtin_trap();
    const quint32 stated = (quint32(uchar(tag[6])) << 21) | (quint32(uchar(tag[7])) << 14) | (quint32(uchar(tag[8])) << 7)
        | quint32(uchar(tag[9]));
    if (size < (1u << 28) && stated != quint32(tag.size() - 10))
        __builtin_trap();
    if (!changed && tag.mid(10) != body)
        __builtin_trap();
    if (changed && tag.size() <= qsizetype(size) + 10)
        __builtin_trap();
    return 0;
}
