// libFuzzer target: the box reader and the ISO base media item and track
// readers on arbitrary bytes, and the chunk readers (IFF/RIFF, CAF) that share
// the same distrust of sizes.

#include "platform/media/BoxReader.h"
#include "platform/media/CafFile.h"
#include "platform/media/ChunkFile.h"
#include "platform/media/MemoryByteSource.h"
#include "platform/media/Mp4MetadataReader.h"
#include "platform/media/Mp4TrackReader.h"

#include <cstddef>
#include <cstdint>

using namespace tagmoor::media;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const MemoryByteSource source(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    const BoxTree tree = BoxReader::read(source);
    for (const Box *b : tree.flattened())
        if (b->offset < 0 || b->end() > source.size() || b->size < b->headerSize)
            __builtin_trap();
    QStringList problems;
    const MetadataItemList items = Mp4MetadataReader::read(source, tree, &problems);
    for (const MetadataItem &it : items)
        (void)it.stringValue();
    (void)Mp4TrackReader::tracks(source, tree);
    (void)Mp4TrackReader::duration(source, tree);

    const ChunkList chunks = readChunks(source);
    for (const Chunk &c : chunks.chunks) {
        if (c.dataOffset + c.dataSize > source.size())
            __builtin_trap();
        if (c.id == "LIST")
            (void)readListChunks(source, c);
    }
    (void)readCaf(source);
    return 0;
}
