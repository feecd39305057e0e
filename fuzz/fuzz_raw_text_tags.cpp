// libFuzzer target: the raw text tags of FLAC, Ogg, ID3v2, WAV (INFO and ID3
// chunk) and AIFF (ID3 chunk) bytes. Every value read has a kind and lies where
// its pieces say, inside the input, piece by piece.

#include "platform/media/MemoryByteSource.h"
#include "platform/media/RawTextTags.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>

using namespace tagmoor::media;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    const RawTextTags tags = readRawTextTags(MemoryByteSource(input));
    for (const RawTextTag &tag : tags.tags) {
        if (tag.kind == RawTagKind::None)
            __builtin_trap();
        QByteArray placed;
        for (const RawValuePiece &piece : tag.pieces) {
            if (piece.offset < 0 || piece.length < 0 || piece.offset + piece.length > input.size())
                __builtin_trap();
            placed += input.mid(piece.offset, piece.length);
        }
        if (placed != tag.value)
            __builtin_trap();
        (void)isValidUtf8(tag.value);
    }
    return 0;
}
